#include "platform/render/SvgLoader.hpp"

#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <tuple>

#include "platform/core/Log.hpp"
#include "platform/core/WorkPool.hpp"
#include "platform/system/Storage.hpp"

namespace platform {

namespace {

constexpr double kSvgUnitsPerWorldUnit = 100;
constexpr int kMaxSide = 8192;
constexpr int kCoarseSide = 512;  // the measuring pass's longest side

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

void fail(const std::filesystem::path& path, const std::string& why) {
    Log::error("SVG '" + path.string() + "' could not be loaded: " + why);
}

std::string takeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

Handle open(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) why = takeMessage(error);
    return Handle(handle);
}

// Renders `viewport` (in cairo units) into an image of size w x h whose top-left is at (x0, y0).
bool render(RsvgHandle* handle, const RsvgRectangle& viewport, int x0, int y0, Image& out, std::string& why) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(out.bytes(), CAIRO_FORMAT_ARGB32,
                                                                   out.width(), out.height(), out.stride());
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) why = takeMessage(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Each row is scanned from the left to its first ink and from the right to its last, so only
// empty rows are read in full.
PixelBox alphaBounds(const Image& image) {
    PixelBox b{image.width(), image.height(), 0, 0};
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = image.row(y);
        int first = 0;
        while (first < w && !(row[first] >> 24)) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (!(row[last] >> 24)) --last;
        b = {std::min(b.x0, first), std::min(b.y0, y), std::max(b.x1, last + 1), y + 1};
    }
    return b;
}

Image crop(const Image& image, const PixelBox& b) {
    Image out(b.x1 - b.x0, b.y1 - b.y0);
    for (int y = b.y0; y < b.y1; ++y) std::copy(image.row(y) + b.x0, image.row(y) + b.x1, out.row(y - b.y0));
    return out;
}

PixelBox outerBox(const RsvgRectangle& r) {
    return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.width)),
            int(std::ceil(r.y + r.height))};
}

// The part of the canvas worth rendering, in cairo pixels. librsvg's own ink geometry does not
// follow the viewport's scale in every version, so a large canvas is measured from a coarse
// rendering (antialiasing leaves some alpha for anything drawn) and widened by a coarse pixel.
PixelBox drawnArea(RsvgHandle* handle, const RsvgRectangle& viewport, std::string& why) {
    const PixelBox whole = outerBox(viewport);
    const int side = std::max(whole.x1 - whole.x0, whole.y1 - whole.y0);
    if (side <= kCoarseSide * 2) return whole;
    const double c = double(kCoarseSide) / side;
    const RsvgRectangle coarseViewport{viewport.x * c, viewport.y * c, viewport.width * c,
                                       viewport.height * c};
    const PixelBox area = outerBox(coarseViewport);
    Image coarse(area.x1 - area.x0, area.y1 - area.y0);
    if (!render(handle, coarseViewport, area.x0, area.y0, coarse, why)) return {};
    const PixelBox ink = alphaBounds(coarse);
    if (ink.empty()) return {};
    auto down = [c](int v) { return int(std::floor(v / c)); };
    auto up = [c](int v) { return int(std::ceil(v / c)); };
    return {std::max(whole.x0, down(area.x0 + ink.x0 - 1)), std::max(whole.y0, down(area.y0 + ink.y0 - 1)),
            std::min(whole.x1, up(area.x0 + ink.x1 + 1)), std::min(whole.y1, up(area.y0 + ink.y1 + 1))};
}

// Both rasterisers run on any thread: they report through `why` and log nothing.
std::optional<PlacedSprite> rasteriseBodyGrid(const std::filesystem::path& path, float pixelsPerUnit,
                                              std::string& why) {
    Handle handle = open(path, why);
    if (!handle) return std::nullopt;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
        why = "body-grid art needs a viewBox";
        return std::nullopt;
    }
    // Cairo units are SVG units times `scale`, so pixel (0, 0) sits at the SVG origin.
    const double scale = pixelsPerUnit / kSvgUnitsPerWorldUnit;
    const RsvgRectangle viewport{viewBox.x * scale, viewBox.y * scale, viewBox.width * scale,
                                 viewBox.height * scale};
    const PixelBox area = drawnArea(handle.get(), viewport, why);
    if (area.empty()) {
        if (why.empty()) why = "it draws nothing";
        return std::nullopt;
    }
    if (area.x1 - area.x0 > kMaxSide || area.y1 - area.y0 > kMaxSide) {
        why = "too large at " + std::to_string(pixelsPerUnit) + " pixels per unit";
        return std::nullopt;
    }
    Image canvas(area.x1 - area.x0, area.y1 - area.y0);
    if (!render(handle.get(), viewport, area.x0, area.y0, canvas, why)) return std::nullopt;
    const PixelBox drawn = alphaBounds(canvas);
    if (drawn.empty()) {
        why = "it draws nothing";
        return std::nullopt;
    }
    Image cropped = crop(canvas, drawn);
    cropped.findOpaque();
    auto image = std::make_shared<const Image>(std::move(cropped));
    const Vec2 pivot{image->width() / 2.f, image->height() / 2.f};
    const double cx = area.x0 + drawn.x0 + pivot.x, cy = area.y0 + drawn.y0 + pivot.y;  // cairo pixels
    const Vec2 placement{float(cx / scale / kSvgUnitsPerWorldUnit),
                         float(-cy / scale / kSvgUnitsPerWorldUnit)};
    return PlacedSprite{Sprite{image, pivot, pixelsPerUnit, path.stem().string()}, placement};
}

std::optional<Sprite> rasteriseSized(const std::filesystem::path& path, int widthPx, int heightPx,
                                     std::string& why) {
    if (widthPx < 1 || heightPx < 1 || widthPx > kMaxSide || heightPx > kMaxSide) {
        why = "asked for a size of " + std::to_string(widthPx) + "x" + std::to_string(heightPx);
        return std::nullopt;
    }
    Handle handle = open(path, why);
    if (!handle) return std::nullopt;
    auto image = std::make_shared<Image>(widthPx, heightPx);
    const RsvgRectangle viewport{0, 0, double(widthPx), double(heightPx)};  // librsvg fits and centres
    if (!render(handle.get(), viewport, 0, 0, *image, why)) return std::nullopt;
    image->findOpaque();
    return Sprite{std::move(image), {widthPx / 2.f, heightPx / 2.f}, 100, path.stem().string()};
}

// ---- Art kept on disk ----
// An entry is a header and the premultiplied pixels. The key hashes what the pixels depend on (the
// SVG bytes, the size asked for, this rasteriser's version and librsvg's), and the checksum covers
// header and pixels, so a stale, damaged or cut-short entry is never mistaken for a good one.

constexpr std::uint32_t kRasteriserVersion = 1;
// The last byte is the entry layout's version: an entry of another version is no longer read, and
// is written again without a complaint.
constexpr char kMagic[8] = {'d', 'u', 'a', 'r', 't', 0, 0, 2};
constexpr std::size_t kMagicFamily = 7;
constexpr std::size_t kMaxSvgBytes = 64u << 20;
// Pixels are read a slice at a time straight into the image and checked while the slice is still in
// the processor's cache, so the bytes cross memory once.
constexpr std::size_t kReadSlice = 256u << 10;

struct EntryHeader {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width, height;
    float pivotX, pivotY, pixelsPerUnit, placeX, placeY;
    std::uint32_t reserved;
    std::uint64_t checksum;  // of the header with this field zero, then the pixels
};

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

// The pixels' checksum in four independent lanes, since entries run to megabytes and one chain of
// multiplies would be slower than the read; on the way it notes whether every pixel is opaque.
class PixelHash {
   public:
    explicit PixelHash(std::uint64_t seed) : lanes_{seed, seed ^ 0x9e3779b97f4a7c15ull, ~seed, seed + 1} {}
    // Every call but the last must give a multiple of 32 bytes.
    void add(const std::uint8_t* p, std::size_t n) {
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            for (int k = 0; k < 4; ++k) {
                all_ &= w[k];
                lanes_[k] = (lanes_[k] ^ w[k]) * 0x100000001b3ull;
                lanes_[k] ^= lanes_[k] >> 29;
            }
        }
        for (; i + 4 <= n; i += 4) {
            std::uint32_t w;
            std::memcpy(&w, p + i, 4);
            all_ &= std::uint64_t(w) << 32 | w;
            lanes_[0] = (lanes_[0] ^ w) * 0x100000001b3ull;
        }
    }
    std::uint64_t value() const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint64_t lane : lanes_) h = hashBytes(h, &lane, sizeof lane);
        return h;
    }
    bool allOpaque() const { return (all_ & 0xFF000000FF000000ull) == 0xFF000000FF000000ull; }

   private:
    std::uint64_t lanes_[4];
    std::uint64_t all_ = ~0ull;
};

std::uint64_t entryKey(const std::vector<std::uint8_t>& svg, const std::string& size) {
    const std::string tag =
        "art " + std::to_string(kRasteriserVersion) + " librsvg " LIBRSVG_VERSION " " + size;
    std::uint64_t h = hashBytes(0xcbf29ce484222325ull, tag.data(), tag.size());
    return hashBytes(h, svg.data(), svg.size());
}

std::uint64_t headerHash(EntryHeader header) {
    header.checksum = 0;
    return hashBytes(0xcbf29ce484222325ull, &header, sizeof header);
}

std::vector<std::uint8_t> encodeEntry(std::uint64_t key, const PlacedSprite& piece) {
    const Image& image = *piece.sprite.image;
    EntryHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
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
    PixelHash hash(headerHash(h));
    hash.add(out.data() + sizeof h, pixelBytes);
    h.checksum = hash.value();
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

std::string hex(std::uint64_t v) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
    return out;
}

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads up to n bytes at `offset`; fewer only at the end of the file. -1 on an error.
long long readAt(int fd, void* into, std::size_t n, std::size_t offset) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, static_cast<char*>(into) + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += std::size_t(got);
    }
    return static_cast<long long>(done);
}

// What an entry on disk gave: its piece, or nothing with `problem` saying why when the file was
// there but could not be trusted (empty when it was simply missing or of another version).
struct EntryRead {
    std::optional<PlacedSprite> piece;
    std::string problem;
};

EntryRead readEntry(const std::filesystem::path& file, std::uint64_t key, const std::string& name) {
    EntryRead out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) out.problem = std::string("unreadable (") + std::strerror(errno) + ")";
        return out;
    }
    FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.problem = "not a regular file";
        return out;
    }
    const auto size = std::uint64_t(info.st_size);
    EntryHeader h;
    if (size < sizeof h) {
        out.problem = size == 0 ? "empty" : "cut short";
        return out;
    }
    if (readAt(fd, &h, sizeof h, 0) != static_cast<long long>(sizeof h)) {
        out.problem = "cut short";
        return out;
    }
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        if (std::memcmp(h.magic, kMagic, kMagicFamily) != 0) out.problem = "not an art cache entry";
        return out;
    }
    if (h.key != key) {
        out.problem = "made for other art";
        return out;
    }
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) {
        out.problem = "holding an image of " + std::to_string(h.width) + "x" + std::to_string(h.height);
        return out;
    }
    const std::uint64_t pixelBytes = std::uint64_t(h.width) * h.height * 4;
    if (size != sizeof h + pixelBytes) {
        out.problem = size < sizeof h + pixelBytes ? "cut short" : "longer than its image";
        return out;
    }
    Image image = Image::unfilled(int(h.width), int(h.height));
    std::uint8_t* pixels = image.bytes();
    PixelHash hash(headerHash(h));
    for (std::size_t at = 0; at < pixelBytes;) {
        const std::size_t n = std::min<std::size_t>(kReadSlice, pixelBytes - at);
        if (readAt(fd, pixels + at, n, sizeof h + at) != static_cast<long long>(n)) {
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
    image.noteOpaque(hash.allOpaque());
    out.piece = PlacedSprite{
        Sprite{std::make_shared<const Image>(std::move(image)), {h.pivotX, h.pivotY}, h.pixelsPerUnit, name},
        {h.placeX, h.placeY}};
    return out;
}

// One load off the memory cache, safe on any thread: the disk entry or a fresh rasterisation, and
// the entry to write when the disk had none it could trust.
struct Loaded {
    std::optional<PlacedSprite> piece;
    std::string why;
    std::filesystem::path entry;
    std::optional<std::uint64_t> key;  // set when the disk had no entry and one should be written
};

template <class Rasterise>
Loaded loadUncached(const std::filesystem::path& disk, const std::filesystem::path& path,
                    const std::string& size, std::atomic<std::uint64_t>& rasterisations,
                    Rasterise rasterise) {
    Loaded out;
    if (!disk.empty())
        if (auto svg = readFileBytes(path, kMaxSvgBytes)) {
            const std::uint64_t key = entryKey(*svg, size);
            out.entry = disk / (hex(key) + ".art");
            EntryRead read = readEntry(out.entry, key, path.stem().string());
            if ((out.piece = std::move(read.piece))) return out;
            if (!read.problem.empty())
                Log::error("art cache: the entry '" + out.entry.string() + "' for '" + path.string() +
                           "' is " + read.problem + "; the art is drawn again and the entry replaced");
            out.key = key;
        }
    ++rasterisations;
    out.piece = rasterise(out.why);
    return out;
}

std::string bodyGridSize(float pixelsPerUnit) { return "body grid " + std::to_string(pixelsPerUnit); }

using BodyKey = std::tuple<std::string, float>;

BodyKey bodyKey(const std::filesystem::path& path, float pixelsPerUnit) {
    return {path.lexically_normal().string(), pixelsPerUnit};
}

}  // namespace

// Loads handed to the pool wait in `queue`, one pool job for each; a load is claimed once, by a
// pool job or by a caller that needs the piece before a job got to it, and a caller that finds it
// being loaded waits for it. Finished pieces go to the memory maps and, when the disk had none, to
// `unwritten`, which a job of its own saves once no load is left, so the disk's writes keep off the
// loads' cores, and always off the caller's thread.
struct ArtCache::State {
    explicit State(WorkPool& pool) : loadJobs(pool), writeJobs(pool) {}

    std::filesystem::path disk;
    const StorageFaults* faults = nullptr;
    std::mutex mutex;
    std::map<BodyKey, PlacedSprite> bodyGrid;
    std::map<std::tuple<std::string, int, int>, Sprite> sized;
    std::atomic<std::uint64_t> rasterisations{0};

    struct Job {
        std::filesystem::path path;
        float pixelsPerUnit = 0;
        bool claimed = false;
    };
    std::map<BodyKey, std::shared_ptr<Job>> jobs;  // queued or being loaded
    std::deque<std::shared_ptr<Job>> queue;
    std::size_t loading = 0;
    std::condition_variable finished;  // callers: a load or a write finished
    bool stopping = false;

    struct Unwritten {
        std::filesystem::path entry;
        std::uint64_t key;
        PlacedSprite piece;
    };
    std::vector<Unwritten> unwritten;
    bool writing = false;  // a write job is queued or under way
    // Last, so their destructors (which wait for the jobs) run while the rest is whole.
    WorkPool::Group loadJobs, writeJobs;

    bool idle() const { return queue.empty() && loading == 0; }

    // Under the lock.
    void keep(Loaded& loaded) {
        if (!loaded.key || !loaded.piece) return;
        unwritten.push_back({std::move(loaded.entry), *loaded.key, *loaded.piece});
        scheduleWrites();
    }
    // Under the lock: a write job once no load is left.
    void scheduleWrites() {
        if (writing || unwritten.empty() || !idle()) return;
        writing = true;
        writeJobs.submit([this] { writeLoop(); });
    }
    void writeLoop() {
        std::unique_lock lock(mutex);
        while (!unwritten.empty() && idle()) {
            std::vector<Unwritten> batch;
            batch.swap(unwritten);
            lock.unlock();
            std::error_code ec;
            std::filesystem::create_directories(disk, ec);
            for (const Unwritten& u : batch) write(u);
            lock.lock();
        }
        writing = false;
        finished.notify_all();
    }
    // A failed write leaves the old entry; the piece is drawn again at the next start.
    void write(const Unwritten& u) {
        try {
            const std::vector<std::uint8_t> bytes = encodeEntry(u.key, u.piece);
            writeFileSafely(u.entry, std::span<const std::uint8_t>(bytes), Durability::Replaceable, faults);
        } catch (const std::exception& e) {
            Log::error("art cache: the entry '" + u.entry.string() + "' could not be written: " + e.what());
        }
    }
    void waitForWrites() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return idle() && unwritten.empty() && !writing; });
    }
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();  // what no job began is not needed any more
        }
        loadJobs.cancel();  // the loads not begun
        loadJobs.wait();    // each load under way finishes its piece
        writeJobs.wait();   // and what was loaded is written
    }

    Loaded loadBodyGrid(const std::filesystem::path& path, float pixelsPerUnit) {
        try {
            return loadUncached(
                disk, path, bodyGridSize(pixelsPerUnit), rasterisations,
                [&](std::string& why) { return rasteriseBodyGrid(path, pixelsPerUnit, why); });
        } catch (const std::exception& e) {  // out of memory, say: a failed load like any other
            Loaded failed;
            failed.why = e.what();
            return failed;
        }
    }
    // Under the lock: the piece a claimed job loaded goes where callers find it.
    void finish(const BodyKey& key, Loaded& loaded) {
        if (loaded.piece) {
            keep(loaded);
            bodyGrid.emplace(key, *loaded.piece);
        }
        jobs.erase(key);
        --loading;
        finished.notify_all();
        scheduleWrites();
    }
    // Takes the next queued job and loads it, the lock released meanwhile. False when none is queued.
    bool loadNext(std::unique_lock<std::mutex>& lock) {
        while (!queue.empty()) {
            std::shared_ptr<Job> job = std::move(queue.front());
            queue.pop_front();
            if (job->claimed) continue;
            job->claimed = true;
            ++loading;
            lock.unlock();
            Loaded loaded = loadBodyGrid(job->path, job->pixelsPerUnit);
            lock.lock();
            finish(bodyKey(job->path, job->pixelsPerUnit), loaded);
            return true;
        }
        return false;
    }
    // Queues what is neither in memory nor queued, with a pool job for each: the pool's threads take
    // them beside other users' work, as many at once as it has.
    void enqueue(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit) {
        std::vector<std::filesystem::path> due(paths);
        std::sort(due.begin(), due.end());
        due.erase(std::unique(due.begin(), due.end()), due.end());
        std::lock_guard lock(mutex);
        if (stopping) return;
        for (const auto& p : due) {
            BodyKey key = bodyKey(p, pixelsPerUnit);
            if (bodyGrid.contains(key) || jobs.contains(key)) continue;
            auto job = std::make_shared<Job>(Job{p, pixelsPerUnit, false});
            jobs.emplace(std::move(key), job);
            queue.push_back(std::move(job));
            loadJobs.submit([this] {
                std::unique_lock jobLock(mutex);
                loadNext(jobLock);
            });
        }
    }

    std::optional<PlacedSprite> bodyGridPiece(const std::filesystem::path& path, float pixelsPerUnit) {
        const BodyKey key = bodyKey(path, pixelsPerUnit);
        std::unique_lock lock(mutex);
        bool claimed = false;
        for (;;) {
            if (auto it = bodyGrid.find(key); it != bodyGrid.end()) return it->second;
            auto job = jobs.find(key);
            if (job == jobs.end()) break;  // nobody has it: load it here
            if (!job->second->claimed) {   // queued but not begun: no waiting for a loader
                job->second->claimed = true;
                claimed = true;
                ++loading;
                break;
            }
            finished.wait(lock);
        }
        lock.unlock();
        Loaded loaded = loadBodyGrid(path, pixelsPerUnit);
        lock.lock();
        if (claimed)
            finish(key, loaded);
        else if (loaded.piece) {
            keep(loaded);
            bodyGrid.emplace(key, *loaded.piece);
        }
        if (!loaded.piece) {
            lock.unlock();
            fail(path, loaded.why);
            return std::nullopt;
        }
        return loaded.piece;
    }
    std::optional<Sprite> sizedPiece(const std::filesystem::path& path, int widthPx, int heightPx) {
        const auto key = std::make_tuple(path.lexically_normal().string(), widthPx, heightPx);
        {
            std::lock_guard lock(mutex);
            if (auto it = sized.find(key); it != sized.end()) return it->second;
        }
        Loaded loaded =
            loadUncached(disk, path, "sized " + std::to_string(widthPx) + "x" + std::to_string(heightPx),
                         rasterisations, [&](std::string& why) -> std::optional<PlacedSprite> {
                             auto sprite = rasteriseSized(path, widthPx, heightPx, why);
                             if (!sprite) return std::nullopt;
                             return PlacedSprite{std::move(*sprite), {0, 0}};
                         });
        if (!loaded.piece) {
            fail(path, loaded.why);
            return std::nullopt;
        }
        std::lock_guard lock(mutex);
        keep(loaded);
        sized.emplace(key, loaded.piece->sprite);
        return loaded.piece->sprite;
    }
};

ArtCache::ArtCache(WorkPool& pool, std::filesystem::path diskFolder, const StorageFaults* faults)
    : state_(std::make_unique<State>(pool)) {
    state_->disk = std::move(diskFolder);
    state_->faults = faults;
}

ArtCache::~ArtCache() { state_->stop(); }

void ArtCache::waitForWrites() { state_->waitForWrites(); }

std::optional<PlacedSprite> ArtCache::bodyGrid(const std::filesystem::path& path, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) {
        fail(path, "pixels per unit must be positive");
        return std::nullopt;
    }
    return state_->bodyGridPiece(path, pixelsPerUnit);
}

std::optional<Sprite> ArtCache::sized(const std::filesystem::path& path, int widthPx, int heightPx) {
    return state_->sizedPiece(path, widthPx, heightPx);
}

void ArtCache::startBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit) {
    if (pixelsPerUnit > 0) state_->enqueue(paths, pixelsPerUnit);
}

// Failures are left for the later load on the caller's thread, which logs them.
void ArtCache::prefetchBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit) {
    startBodyGrid(paths, pixelsPerUnit);
    std::unique_lock lock(state_->mutex);
    while (state_->loadNext(lock)) {
    }  // the caller loads too, beside the pool's threads
    state_->finished.wait(lock, [&] { return state_->queue.empty() && state_->loading == 0; });
}

std::uint64_t ArtCache::rasterisations() const { return state_->rasterisations; }

void ArtCache::clearMemory() {
    std::lock_guard lock(state_->mutex);
    state_->bodyGrid.clear();
    state_->sized.clear();
}

}  // namespace platform
