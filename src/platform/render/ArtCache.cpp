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
#include "platform/render/ArtEntry.hpp"
#include "platform/system/Storage.hpp"

namespace platform {

namespace {

void fail(const std::filesystem::path& path, const std::string& why) {
    Log::error("SVG '" + path.string() + "' could not be loaded: " + why);
}

// ---- Art kept on disk, as ArtEntry lays it out ----

constexpr std::size_t kMaxSvgBytes = 64u << 20;

std::uint64_t entryKey(const std::vector<std::uint8_t>& svg, const std::string& size) {
    const std::string tag = rasteriserVersion() + " " + size;
    std::uint64_t h = hashBytes(0xcbf29ce484222325ull, tag.data(), tag.size());
    return hashBytes(h, svg.data(), svg.size());
}

std::string hex(std::uint64_t v) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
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

// A folder where an entry belongs would refuse every write and be complained about at every start,
// so it goes: removed when empty, else moved aside under a name of its own. Logged once, as it goes.
void clearFolderAt(const std::filesystem::path& entry) {
    std::error_code ec;
    if (std::filesystem::remove(entry, ec)) {
        Log::error("art cache: removed the empty folder at the entry '" + entry.string() +
                   "'; the art is drawn again and kept there");
        return;
    }
    const auto aside = unreadableName(entry);
    if (aside) std::filesystem::rename(entry, *aside, ec);
    if (aside && !ec) {
        Log::error("art cache: moved the folder at the entry '" + entry.string() + "' aside to '" +
                   aside->string() + "'; the art is drawn again and kept there");
        return;
    }
    Log::error("art cache: a folder stands at the entry '" + entry.string() +
               "' and could not be moved away; the art is drawn at every start");
}

// `shapeOf(svg)` says what the rasteriser can make of the art at this size; with none, the disk is
// not used for it.
template <class ShapeOf, class Rasterise>
Loaded loadUncached(const std::filesystem::path& disk, const std::filesystem::path& path,
                    const std::string& size, std::atomic<std::uint64_t>& rasterisations, ShapeOf shapeOf,
                    Rasterise rasterise) {
    Loaded out;
    if (!disk.empty())
        if (auto svg = readFileBytes(path, kMaxSvgBytes))
            if (const std::optional<ArtShape> shape = shapeOf(*svg)) {
                const std::uint64_t key = entryKey(*svg, size);
                out.entry = disk / (hex(key) + ".art");
                ArtEntryRead read = readArtEntry(out.entry, key, *shape, path.stem().string());
                if ((out.piece = std::move(read.piece))) return out;
                if (read.aDirectory)
                    clearFolderAt(out.entry);
                else if (!read.problem.empty())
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
    // No more writes this run, and the disk's shortage said (only the write job reads or sets them).
    bool diskClosed = false, saidFull = false;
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
    // Whether the disk keeps room for the player's own files after writing `bytes`, asked before
    // every write since saves take room meanwhile. Said once a run.
    bool roomFor(std::size_t bytes) {
        if (diskClosed) return false;
        const std::optional<std::uint64_t> free = freeBytesAt(disk, faults);
        if (!free || *free >= kFreeSpaceKept + bytes) return true;
        if (!saidFull)
            Log::info("art cache: " + std::to_string(*free >> 10) + " KB free on the disk, and " +
                      std::to_string(kFreeSpaceKept >> 20) +
                      " MB are kept for saved looks; art that does not fit beside them is not kept on disk");
        saidFull = true;
        return false;
    }
    // A failed write leaves the old entry; the piece is drawn again at the next start. The writes
    // after it would most likely fail the same way (a full disk), so they are not tried.
    void write(const Unwritten& u) {
        try {
            const std::vector<std::uint8_t> bytes = encodeArtEntry(u.key, u.piece);
            if (!roomFor(bytes.size())) return;
            if (!writeFileSafely(u.entry, std::span<const std::uint8_t>(bytes), Durability::Replaceable,
                                 faults)) {
                diskClosed = true;
                Log::info("art cache: after a failed write, art is no longer kept on disk this run");
            }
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
                [&](const std::vector<std::uint8_t>& svg) { return ArtShape::bodyGrid(svg, pixelsPerUnit); },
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
        Loaded loaded = loadUncached(
            disk, path, "sized " + std::to_string(widthPx) + "x" + std::to_string(heightPx), rasterisations,
            [&](const std::vector<std::uint8_t>&) {
                return std::optional<ArtShape>(ArtShape::sizedArt(widthPx, heightPx));
            },
            [&](std::string& why) -> std::optional<PlacedSprite> {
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
