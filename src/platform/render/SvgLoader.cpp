#include "platform/render/SvgLoader.hpp"

#include <librsvg/rsvg.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>

#include "platform/core/Log.hpp"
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
constexpr char kMagic[8] = {'d', 'u', 'a', 'r', 't', 0, 0, 1};
constexpr std::size_t kMaxSvgBytes = 64u << 20;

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
    for (; i + 8 <= n; i += 8) {  // a word at a time: entries run to megabytes
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::uint64_t entryKey(const std::vector<std::uint8_t>& svg, const std::string& size) {
    const std::string tag =
        "art " + std::to_string(kRasteriserVersion) + " librsvg " LIBRSVG_VERSION " " + size;
    std::uint64_t h = hashBytes(0xcbf29ce484222325ull, tag.data(), tag.size());
    return hashBytes(h, svg.data(), svg.size());
}

std::uint64_t entryChecksum(EntryHeader header, const std::uint8_t* pixels, std::size_t n) {
    header.checksum = 0;
    return hashBytes(hashBytes(0xcbf29ce484222325ull, &header, sizeof header), pixels, n);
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
    const std::size_t rowBytes = std::size_t(image.width()) * 4;
    std::vector<std::uint8_t> out(sizeof h + rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.data() + sizeof h + rowBytes * y, image.row(y), rowBytes);
    h.checksum = entryChecksum(h, out.data() + sizeof h, out.size() - sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

std::optional<PlacedSprite> decodeEntry(const std::vector<std::uint8_t>& bytes, std::uint64_t key,
                                        const std::string& name) {
    EntryHeader h;
    if (bytes.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key) return std::nullopt;
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return std::nullopt;
    const std::size_t rowBytes = std::size_t(h.width) * 4;
    if (bytes.size() != sizeof h + rowBytes * h.height) return std::nullopt;
    if (entryChecksum(h, bytes.data() + sizeof h, bytes.size() - sizeof h) != h.checksum) return std::nullopt;
    auto image = std::make_shared<Image>(int(h.width), int(h.height));
    for (int y = 0; y < image->height(); ++y)
        std::memcpy(image->row(y), bytes.data() + sizeof h + rowBytes * y, rowBytes);
    image->findOpaque();
    return PlacedSprite{Sprite{std::move(image), {h.pivotX, h.pivotY}, h.pixelsPerUnit, name},
                        {h.placeX, h.placeY}};
}

std::string hex(std::uint64_t v) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
    return out;
}

// One load off the memory cache, safe on any thread: the disk entry or a fresh rasterisation, and
// the entry to write when the disk had none.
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
            if (auto bytes = readFileBytes(out.entry, kMaxSvgBytes * 4))
                if ((out.piece = decodeEntry(*bytes, key, path.stem().string()))) return out;
            out.key = key;
        }
    ++rasterisations;
    out.piece = rasterise(out.why);
    return out;
}

// The cores this process may use (its affinity, as taskset sets it), at most eight: more threads
// would only hold more canvases in memory at once.
std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n == 0) n = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(n, 1, 8);
}

std::string bodyGridSize(float pixelsPerUnit) { return "body grid " + std::to_string(pixelsPerUnit); }

}  // namespace

struct ArtCache::State {
    std::filesystem::path disk;
    std::mutex mutex;  // guards the maps while prefetching
    std::map<std::tuple<std::string, float>, PlacedSprite> bodyGrid;
    std::map<std::tuple<std::string, int, int>, Sprite> sized;
    std::atomic<std::uint64_t> rasterisations{0};
    // Entries are written by a thread of their own after the loads, so flushing them to disk does
    // not hold up the first frame; the safe write logs its own failures.
    struct Unwritten {
        std::filesystem::path entry;
        std::uint64_t key;
        PlacedSprite piece;
    };
    std::vector<Unwritten> unwritten;
    bool writing = false;
    std::jthread writer;

    void keep(Loaded& loaded) {
        if (!loaded.key || !loaded.piece) return;
        std::lock_guard lock(mutex);
        unwritten.push_back({std::move(loaded.entry), *loaded.key, *loaded.piece});
    }
    void startWriting() {
        {
            std::lock_guard lock(mutex);
            if (writing || unwritten.empty()) return;
            writing = true;
        }
        if (writer.joinable()) writer.join();  // an earlier writer that found nothing more to do
        writer = std::jthread([this] { writeAll(); });
    }
    void writeAll() {
        std::error_code ec;
        std::filesystem::create_directories(disk, ec);
        for (;;) {
            std::vector<Unwritten> batch;
            {
                std::lock_guard lock(mutex);
                if (unwritten.empty()) {
                    writing = false;
                    return;
                }
                batch.swap(unwritten);
            }
            for (const Unwritten& u : batch) {
                const std::vector<std::uint8_t> bytes = encodeEntry(u.key, u.piece);
                writeFileSafely(u.entry, std::span<const std::uint8_t>(bytes), Durability::Replaceable);
            }
        }
    }
    void waitForWrites() {
        startWriting();
        if (writer.joinable()) writer.join();
    }
    // The memory cache's piece, or one loaded on a miss (logged when it fails), kept in memory and
    // queued for the disk.
    template <class Key, class Piece, class Load>
    std::optional<Piece> cachedOrLoaded(std::map<Key, Piece>& memory, const Key& key,
                                        const std::filesystem::path& path, Load load) {
        {
            std::lock_guard lock(mutex);
            if (auto it = memory.find(key); it != memory.end()) return it->second;
        }
        Loaded loaded = load();
        if (!loaded.piece) {
            fail(path, loaded.why);
            return std::nullopt;
        }
        keep(loaded);
        startWriting();
        Piece piece;
        if constexpr (std::is_same_v<Piece, Sprite>)
            piece = loaded.piece->sprite;
        else
            piece = *loaded.piece;
        std::lock_guard lock(mutex);
        memory.emplace(key, piece);
        return piece;
    }
    Loaded loadBodyGrid(const std::filesystem::path& path, float pixelsPerUnit) {
        return loadUncached(disk, path, bodyGridSize(pixelsPerUnit), rasterisations,
                            [&](std::string& why) { return rasteriseBodyGrid(path, pixelsPerUnit, why); });
    }
};

ArtCache::ArtCache(std::filesystem::path diskFolder) : state_(std::make_unique<State>()) {
    state_->disk = std::move(diskFolder);
}

ArtCache::~ArtCache() { state_->waitForWrites(); }

void ArtCache::waitForWrites() { state_->waitForWrites(); }

std::optional<PlacedSprite> ArtCache::bodyGrid(const std::filesystem::path& path, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) {
        fail(path, "pixels per unit must be positive");
        return std::nullopt;
    }
    const auto key = std::make_tuple(path.lexically_normal().string(), pixelsPerUnit);
    return state_->cachedOrLoaded(state_->bodyGrid, key, path,
                                  [&] { return state_->loadBodyGrid(path, pixelsPerUnit); });
}

std::optional<Sprite> ArtCache::sized(const std::filesystem::path& path, int widthPx, int heightPx) {
    const auto key = std::make_tuple(path.lexically_normal().string(), widthPx, heightPx);
    return state_->cachedOrLoaded(state_->sized, key, path, [&] {
        return loadUncached(state_->disk, path,
                            "sized " + std::to_string(widthPx) + "x" + std::to_string(heightPx),
                            state_->rasterisations, [&](std::string& why) -> std::optional<PlacedSprite> {
                                auto sprite = rasteriseSized(path, widthPx, heightPx, why);
                                if (!sprite) return std::nullopt;
                                return PlacedSprite{std::move(*sprite), {0, 0}};
                            });
    });
}

// Failures are left for the later load on the caller's thread, which logs them.
void ArtCache::prefetchBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return;
    std::vector<std::filesystem::path> due;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& p : paths)
            if (!state_->bodyGrid.contains({p.lexically_normal().string(), pixelsPerUnit})) due.push_back(p);
    }
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    std::vector<Loaded> results(due.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < due.size();)
            results[i] = state_->loadBodyGrid(due[i], pixelsPerUnit);
    };
    {
        // The caller works too, beside one helper for each other core this process may run on.
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < std::min<std::size_t>(due.size(), usableCores()); ++w)
            helpers.emplace_back(work);
        work();
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (!results[i].piece) continue;
        state_->keep(results[i]);
        std::lock_guard lock(state_->mutex);
        state_->bodyGrid.emplace(std::make_tuple(due[i].lexically_normal().string(), pixelsPerUnit),
                                 *results[i].piece);
    }
    state_->startWriting();
}

std::uint64_t ArtCache::rasterisations() const { return state_->rasterisations; }

void ArtCache::clearMemory() {
    std::lock_guard lock(state_->mutex);
    state_->bodyGrid.clear();
    state_->sized.clear();
}

}  // namespace platform
