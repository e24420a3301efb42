#include "platform/render/ArtCache.hpp"

#include <fcntl.h>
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
#include "platform/render/ArtCache.hpp"
#include "platform/system/Storage.hpp"

namespace platform {

namespace {

void fail(const std::filesystem::path& path, const std::string& why) {
    Log::error("SVG '" + path.string() + "' could not be loaded: " + why);
}

// ---- Art kept on disk ----
// An entry is a header and the premultiplied pixels. The key hashes what the pixels depend on (the
// SVG bytes, the size asked for, the rasteriser's version and librsvg's), and the checksum covers
// header and pixels, so a stale, damaged or cut-short entry is never mistaken for a good one.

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
    const std::string tag = rasteriserVersion() + " " + size;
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
    if (h.width < 1 || h.height < 1 || h.width > kMaxArtSide || h.height > kMaxArtSide) {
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
