/*
 * Packs a drawn piece of art into the bytes of one cache entry and unpacks such bytes again,
 * refusing those that fail a check. Writing fills a header, appends the pixels and seals both with
 * a checksum. Reading, from a file or from memory, goes through one shared decoder that differs
 * only in the function fetching the bytes. The decoder moves from cheap checks to costly ones, so
 * no pixel memory is taken until the header fits the art, and the piece is filled in last, after
 * the checksum agrees.
 */
#include "platform/render/ArtEntry.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform {

namespace {

// Length of the magic without its version byte; seven matching bytes with a different eighth mark
// an entry of another layout.
constexpr std::size_t kMagicFamily = 7;
// Pixels are read a slice at a time straight into the image and checked while the slice is still in
// the processor's cache, so the bytes cross memory once.
constexpr std::size_t kReadSlice = 256u << 10;
// SVG units in one world unit, as the rasteriser draws body-grid art.
constexpr double kSvgUnitsPerWorldUnit = 100;
// The rasteriser rounds the canvas out to whole pixels and crops inside it; a pixel either way.
constexpr double kEdgeSlack = 2;

// The pixels' checksum in four independent lanes, since entries run to megabytes and one chain of
// multiplies would be slower than the read; on the way it notes whether every pixel is opaque.
class PixelHash {
   public:
    // The seed is the header's hash, which is how the header's content enters the final value
    // although add() sees pixels alone.
    explicit PixelHash(std::uint64_t seed) : lanes_{seed, seed ^ 0x9e3779b97f4a7c15ull, ~seed, seed + 1} {}
    // Every call but the last must give a multiple of 32 bytes.
    void add(const std::uint8_t* p, std::size_t n) {
        // A remainder goes to lane 0, so an early call with one would shift later words into other
        // lanes and change the value for the same bytes.
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            for (int k = 0; k < 4; ++k) {
                // A bit survives this AND only if it is set in every word, which lets allOpaque()
                // judge all pixels at the end without a second pass.
                all_ &= w[k];
                lanes_[k] = (lanes_[k] ^ w[k]) * 0x100000001b3ull;
                // Multiplying carries changes towards the high bits only; this brings them back
                // down to the low ones.
                lanes_[k] ^= lanes_[k] >> 29;
            }
        }
        for (; i + 4 <= n; i += 4) {
            std::uint32_t w;
            std::memcpy(&w, p + i, 4);
            // The pixel is doubled to fill both halves, since a zero upper half would wipe the
            // alpha bits gathered there: 0xFF102030 becomes 0xFF102030FF102030.
            all_ &= std::uint64_t(w) << 32 | w;
            lanes_[0] = (lanes_[0] ^ w) * 0x100000001b3ull;
        }
    }
    std::uint64_t value() const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint64_t lane : lanes_) h = hashBytes(h, &lane, sizeof lane);
        return h;
    }
    // Alpha is the top byte of each 32-bit pixel, and a word holds two pixels, hence the two FF
    // bytes in the mask.
    bool allOpaque() const { return (all_ & 0xFF000000FF000000ull) == 0xFF000000FF000000ull; }

   private:
    std::uint64_t lanes_[4];
    std::uint64_t all_ = ~0ull;
};

// Works on a copy, so zeroing the checksum leaves the caller's header alone. The fields fill all
// 56 bytes without padding, so no stray bytes enter the hash.
std::uint64_t headerHash(ArtEntryHeader header) {
    header.checksum = 0;
    return hashBytes(0xcbf29ce484222325ull, &header, sizeof header);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The viewBox attribute's four numbers in the root element's start tag, the first "<svg" tag.
std::optional<std::array<double, 4>> viewBoxOf(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos || at + 4 >= text.size()) return std::nullopt;
        // The character after the name must end it, so a longer name such as "<svgfoo" is passed
        // over and the search goes on.
        if (isSpace(text[at + 4]) || text[at + 4] == '>') break;
        at += 4;
    }
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(at, end - at);
    std::size_t name = 0;
    for (;; ++name) {
        name = tag.find("viewBox", name);
        if (name == std::string_view::npos) return std::nullopt;
        // The tag begins with "<svg", so there is a character before any match. Asking for a space
        // there keeps "data-viewBox" from being taken for the attribute.
        if (isSpace(tag[name - 1])) break;
    }
    std::size_t i = name + 7;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') return std::nullopt;
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    // The value ends at the same kind of quote that opened it.
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = tag.substr(i + 1, close - i - 1);
    std::array<double, 4> box{};
    const char* p = value.data();
    const char* const last = value.data() + value.size();
    for (double& v : box) {
        while (p < last && (isSpace(*p) || *p == ',')) ++p;
        // from_chars skips no leading space, so separators are consumed first; "0 0 200,100" gives
        // 0, 0, 200 and 100. It also accepts "inf" and "nan", which the next test turns away.
        const auto [next, ec] = std::from_chars(p, last, v);
        if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
        p = next;
    }
    while (p < last && (isSpace(*p) || *p == ',')) ++p;
    // Anything left over, such as a fifth number or a unit, rejects the whole attribute. The
    // origin may be negative, the size must be positive.
    if (p != last || !(box[2] > 0) || !(box[3] > 0)) return std::nullopt;
    return box;
}

// Whether [from, from + size) lies in the canvas edge [start, start + length), all in pixels.
bool within(double from, double size, double start, double length) {
    // With start 10.4 and length 50 the image may reach from 8 (10 less 2) to 63 (61 plus 2).
    return from >= std::floor(start) - kEdgeSlack && from + size <= std::ceil(start + length) + kEdgeSlack;
}

// "" when every field of the header is what the rasteriser could have made of this art.
std::string misfit(const ArtEntryHeader& h, const ArtShape& shape) {
    const float fields[] = {h.pivotX, h.pivotY, h.pixelsPerUnit, h.placeX, h.placeY};
    if (!std::all_of(std::begin(fields), std::end(fields), [](float f) { return std::isfinite(f); }))
        return "holding a number that is not finite";
    if (h.reserved != 0) return "holding an unknown field";
    // Exact float comparison works here because the entry carries the float's own bytes, with no
    // rounding through text.
    if (h.pixelsPerUnit != shape.pixelsPerUnit)
        return "drawn at " + std::to_string(h.pixelsPerUnit) + " pixels per unit, not " +
               std::to_string(shape.pixelsPerUnit);
    if (h.pivotX != float(h.width) / 2.f || h.pivotY != float(h.height) / 2.f)
        return "pivoting off its image's centre";
    const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
    // Sized art is settled in this branch, so its viewBox fields, which stay zero, are not
    // consulted.
    if (shape.sized) {
        if (h.width != std::uint32_t(shape.widthPx) || h.height != std::uint32_t(shape.heightPx))
            return "holding an image of " + size + " for art of " + std::to_string(shape.widthPx) + "x" +
                   std::to_string(shape.heightPx);
        if (h.placeX != 0 || h.placeY != 0) return "placing sized art";
        return "";
    }
    // In the rasteriser's pixels: SVG units times `scale`, y down.
    const double scale = double(shape.pixelsPerUnit) / kSvgUnitsPerWorldUnit;
    // The placement is the image's centre, so half the size leads back to its corner. At 50 pixels
    // per unit the scale is 0.5: placeX 1.5 is pixel 75, and an image 40 wide starts at 55. World
    // y points up, hence the minus sign for the top.
    const double left = double(h.placeX) * kSvgUnitsPerWorldUnit * scale - h.width / 2.0;
    const double top = -double(h.placeY) * kSvgUnitsPerWorldUnit * scale - h.height / 2.0;
    // Tighter than the edge test alone: a box from 0 to 100 would let an image run from -2 to 102,
    // 104 pixels, while this stops at 102.
    if (h.width > std::ceil(shape.boxWidth * scale) + kEdgeSlack ||
        h.height > std::ceil(shape.boxHeight * scale) + kEdgeSlack)
        return "holding an image of " + size + ", larger than its art";
    if (!within(left, h.width, shape.boxX * scale, shape.boxWidth * scale) ||
        !within(top, h.height, shape.boxY * scale, shape.boxHeight * scale))
        return "placing its image outside its art";
    return "";
}

// `readAt(into, n, offset)` reads up to n bytes, fewer only at the end; -1 on an error.
template <class ReadAt>
ArtEntryRead decode(std::uint64_t size, ReadAt readAt, std::uint64_t key, const ArtShape& shape,
                    const std::string& name) {
    ArtEntryRead out;
    ArtEntryHeader h;
    if (size < sizeof h) {
        out.problem = size == 0 ? "empty" : "cut short";
        return out;
    }
    // A file that shrank after its size was taken, or a read error (-1), ends here too, under the
    // same wording.
    if (readAt(&h, sizeof h, 0) != static_cast<long long>(sizeof h)) {
        out.problem = "cut short";
        return out;
    }
    if (std::memcmp(h.magic, kArtEntryMagic, sizeof kArtEntryMagic) != 0) {
        if (std::memcmp(h.magic, kArtEntryMagic, kMagicFamily) != 0) out.problem = "not an art cache entry";
        return out;
    }
    if (h.key != key) {
        out.problem = "made for other art";
        return out;
    }
    if (h.width < 1 || h.height < 1 || h.width > kMaxArtSide || h.height > kMaxArtSide) {
        out.problem = "holding an image of " + std::to_string(h.width) + "x" + std::to_string(h.height);
        return out;
    }
    // Widened before multiplying, as 32768 x 32768 x 4 is already 2^32 and would wrap to zero in
    // 32 bits.
    const std::uint64_t pixelBytes = std::uint64_t(h.width) * h.height * 4;
    // The length must match exactly, so a header claiming more pixels than the file holds is
    // caught before anything is allocated.
    if (size != sizeof h + pixelBytes) {
        out.problem = size < sizeof h + pixelBytes ? "cut short" : "longer than its image";
        return out;
    }
    // Before a byte of pixel memory is taken.
    if (std::string why = misfit(h, shape); !why.empty()) {
        out.problem = std::move(why);
        return out;
    }
    // Needs no clearing: the loop either writes every byte or returns, and then the image goes
    // with the function.
    Image image = Image::unfilled(int(h.width), int(h.height));
    std::uint8_t* pixels = image.bytes();
    PixelHash hash(headerHash(h));
    for (std::size_t at = 0; at < pixelBytes;) {
        // A slice is 262144 bytes, a multiple of 32, as PixelHash asks of all calls but the last.
        // A 300x300 image, 360000 bytes, comes in as 262144 and then 97856.
        const std::size_t n = std::min<std::size_t>(kReadSlice, pixelBytes - at);
        if (readAt(pixels + at, n, sizeof h + at) != static_cast<long long>(n)) {
            out.problem = "cut short";
            return out;
        }
        hash.add(pixels + at, n);
        at += n;
    }
    if (hash.value() != h.checksum) {
        out.problem = "damaged (its checksum does not match)";
        return out;
    }
    // Must come before the image is moved into its shared const form; sourceSurface() picks the
    // cairo format by this flag.
    image.noteOpaque(hash.allOpaque());
    out.piece = PlacedSprite{
        Sprite{std::make_shared<const Image>(std::move(image)), {h.pivotX, h.pivotY}, h.pixelsPerUnit, name},
        {h.placeX, h.placeY}};
    return out;
}

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// The result depends on how the bytes are divided: 12 bytes in one call are one word and four
// single bytes, but two calls of 6 are twelve single bytes. Entries on disk carry these hashes, so
// changing the steps makes existing ones fail their checks.
std::uint64_t hashBytes(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::optional<ArtShape> ArtShape::bodyGrid(std::span<const std::uint8_t> svg, float pixelsPerUnit) {
    const auto box = viewBoxOf(std::string_view(reinterpret_cast<const char*>(svg.data()), svg.size()));
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!box || !(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return std::nullopt;
    ArtShape shape;
    shape.pixelsPerUnit = pixelsPerUnit;
    shape.boxX = (*box)[0];
    shape.boxY = (*box)[1];
    shape.boxWidth = (*box)[2];
    shape.boxHeight = (*box)[3];
    return shape;
}

ArtShape ArtShape::sizedArt(int widthPx, int heightPx) {
    ArtShape shape;
    shape.sized = true;
    shape.widthPx = widthPx;
    shape.heightPx = heightPx;
    // misfit() compares this with the entry's own value, so a different number here would reject
    // every sized entry.
    shape.pixelsPerUnit = 100;  // as rasteriseSized gives
    return shape;
}

std::uint64_t artEntryChecksum(const ArtEntryHeader& header, std::span<const std::uint8_t> pixels) {
    PixelHash hash(headerHash(header));
    hash.add(pixels.data(), pixels.size());
    return hash.value();
}

std::vector<std::uint8_t> encodeArtEntry(std::uint64_t key, const PlacedSprite& piece) {
    const Image& image = *piece.sprite.image;
    // Zeroing sets the reserved field to 0, which misfit() insists on.
    ArtEntryHeader h{};
    std::memcpy(h.magic, kArtEntryMagic, sizeof kArtEntryMagic);
    h.key = key;
    h.width = std::uint32_t(image.width());
    h.height = std::uint32_t(image.height());
    h.pivotX = piece.sprite.pivot.x;
    h.pivotY = piece.sprite.pivot.y;
    h.pixelsPerUnit = piece.sprite.pixelsPerUnit;
    h.placeX = piece.placement.x;
    h.placeY = piece.placement.y;
    const std::size_t pixelBytes = std::size_t(image.stride()) * std::size_t(image.height());
    std::vector<std::uint8_t> out(sizeof h + pixelBytes);
    std::memcpy(out.data() + sizeof h, image.data(), pixelBytes);  // rows follow each other unpadded
    // Taken once the other fields are set, because it covers them; the header is copied into place
    // afterwards, checksum included.
    h.checksum = artEntryChecksum(h, std::span<const std::uint8_t>(out.data() + sizeof h, pixelBytes));
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

ArtEntryRead readArtEntry(const std::filesystem::path& file, std::uint64_t key, const ArtShape& shape,
                          const std::string& name) {
    ArtEntryRead out;
    // O_NONBLOCK keeps open() from hanging on a pipe standing at this path, so the file type can
    // be tested below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) out.problem = std::string("unreadable (") + std::strerror(errno) + ")";
        return out;
    }
    FileCloser closer{fd};
    struct stat info {};
    // Asks about the open descriptor rather than the path, so type and size belong to the file
    // being read even if the path is replaced meanwhile. A folder opens for reading without error
    // and is told apart here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.problem = "not a regular file";
        out.aDirectory = S_ISDIR(info.st_mode);
        return out;
    }
    auto readAt = [fd](void* into, std::size_t n, std::size_t offset) -> long long {
        std::size_t done = 0;
        while (done < n) {
            // pread may give fewer bytes than asked, so the loop goes on to the end of the file; a
            // short total is then reported by decode().
            const ssize_t got = ::pread(fd, static_cast<char*>(into) + done, n - done, off_t(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (got == 0) break;
            done += std::size_t(got);
        }
        return static_cast<long long>(done);
    };
    return decode(std::uint64_t(info.st_size), readAt, key, shape, name);
}

ArtEntryRead decodeArtEntry(std::span<const std::uint8_t> bytes, std::uint64_t key, const ArtShape& shape,
                            const std::string& name) {
    auto readAt = [bytes](void* into, std::size_t n, std::size_t offset) -> long long {
        // Answers as a file would past its end, and keeps the subtraction below from wrapping.
        if (offset >= bytes.size()) return 0;
        const std::size_t got = std::min(n, bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, got);
        return static_cast<long long>(got);
    };
    return decode(bytes.size(), readAt, key, shape, name);
}

}  // namespace platform
