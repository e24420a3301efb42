#pragma once
// SvgLoader: vector art turned into sprites with librsvg.
//
//   platform::ArtCache art(dataDir / "cache" / "art");   // one per engine; empty path: memory only
//   auto piece = art.bodyGrid(dir / "tops/tee.svg", 100);
//   if (piece) { r->setSprite(piece->sprite); item->setLocalPosition(piece->placement); }
//   auto icon = art.sized(dir / "ui/bin.svg", 96, 96);
//   art.prefetchBodyGrid(everyPiece, 100);                // rasterised on several threads
//
// Body-grid art is every piece drawn on one canvas around the character, viewBox
// "-675 -870 1350 2400", in which one world unit is 100 SVG units and SVG y points down (SVG
// (x, y) is world (x / 100, -y / 100)). Only the drawn part is rasterised, at pixelsPerUnit pixels
// per world unit, cropped to its visible pixels; the sprite's pivot is the centre of the crop and
// `placement` is where that centre lies in the body grid, so an object at `placement` shows the
// piece exactly where the artist drew it.
//
// Sized art (icons, UI) is the whole viewBox scaled to fit widthPx x heightPx, aspect kept and
// centred, in an image of exactly that size; its pivot is the centre.
//
// A missing or unreadable file gives an empty result and one error line naming the file. Results
// are kept in memory by file and size, so the same art is rasterised once; failures are not kept,
// so a file written later is found. With a disk folder, rasterised art is also kept on disk, keyed
// by the SVG file's bytes, the size and the rasteriser's version, so the next run skips the work;
// an entry that is damaged, cut short or made for other bytes is ignored and written again.
// prefetchBodyGrid() rasterises many pieces on a few threads of its own and returns when all are
// in memory; everything else runs on the caller's thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {

struct PlacedSprite {
    Sprite sprite;
    Vec2 placement;  // world position of the sprite's pivot in body-grid coordinates
};

class ArtCache {
   public:
    explicit ArtCache(std::filesystem::path diskFolder = {});
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;
    ~ArtCache();

    std::optional<PlacedSprite> bodyGrid(const std::filesystem::path& path, float pixelsPerUnit = 100);
    std::optional<Sprite> sized(const std::filesystem::path& path, int widthPx, int heightPx);
    void prefetchBodyGrid(const std::vector<std::filesystem::path>& paths, float pixelsPerUnit = 100);

    // How many loads had to rasterise a file (neither memory nor disk had it), for tests.
    std::uint64_t rasterisations() const;
    // Returns once every rasterised piece is on disk (the destructor waits too).
    void waitForWrites();
    void clearMemory();

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
