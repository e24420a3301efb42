#pragma once
// ArtCache: the art of one engine, drawn once (see SvgLoader) and kept.
//
//   platform::ArtCache art(engine.workPool(), dataDir / "cache" / "art");  // empty path: memory only
//   auto piece = art.bodyGrid(dir / "tops/tee.svg", 100);
//   if (piece) { r->setSprite(piece->sprite); item->setLocalPosition(piece->placement); }
//   auto icon = art.sized(dir / "ui/bin.svg", 96, 96);
//   art.startBodyGrid(everyPiece, 100);   // loaded on the pool's threads meanwhile
//
// A missing or unreadable file gives an empty result and one error line naming the file. Results
// are kept in memory by file and size, so the same art is rasterised once; failures are not kept,
// so a file written later is found. With a disk folder, rasterised art is also kept on disk, keyed
// by the SVG file's bytes, the size and the rasteriser's version, so the next run skips the work;
// an entry that is damaged, cut short or made for other bytes gets an error line naming it, is
// never used, and is drawn again and replaced (a failed write leaves the old file as it was). Every
// field of an entry must be what the rasteriser could have made of that art (see ArtEntry), and a
// folder standing at an entry's path is cleared away once, with one line saying so.
//
// The disk cache gives way to the player's files: it writes no entry that would leave less than
// kFreeSpaceKept free on the disk (saying so once a run), and after a failed write it stops writing
// for the run, saying so once; art not kept is drawn again at the next start.
//
// startBodyGrid() hands many pieces to the work pool (the engine's, see WorkPool) and returns at
// once: each pool job reads a piece from the disk (or rasterises it) into an image of its own, and
// the main thread only takes the finished piece. bodyGrid() of a piece still waiting loads it on the
// spot; of one a pool job holds, waits for that one. prefetchBodyGrid() does the same and returns
// when all are in memory, the caller loading beside the pool. Pieces no one asked for before the
// cache goes are not loaded. The disk is written by one more pool job, once no load is left, never
// on the caller's thread (but for what the destructor waits for). The pool must outlive the cache.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Sprite.hpp"
#include "platform/render/SvgLoader.hpp"

namespace platform {

class StorageFaults;
class WorkPool;

class ArtCache {
   public:
    // What the disk cache leaves free for saved looks, their portraits and the game's other files.
    static constexpr std::uint64_t kFreeSpaceKept = std::uint64_t(32) << 20;

    // `faults`, for tests, makes the disk's writes fail, or its free space look small, as it says.
    explicit ArtCache(WorkPool& pool, std::filesystem::path diskFolder = {},
                      const StorageFaults* faults = nullptr);
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;
    ~ArtCache();

    std::optional<PlacedSprite> bodyGrid(const std::filesystem::path& path, float pixelsPerUnit = 100);
    std::optional<Sprite> sized(const std::filesystem::path& path, int widthPx, int heightPx);
    void startBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit = 100);
    void prefetchBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit = 100);

    // How many loads had to rasterise a file (neither memory nor disk had it), for tests.
    std::uint64_t rasterisations() const;
    // Returns once every piece started is loaded and every rasterised one is on disk (the destructor
    // waits for the writes of what was loaded).
    void waitForWrites();
    void clearMemory();

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
