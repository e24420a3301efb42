#pragma once
// SvgLoader: vector art turned into sprites with librsvg.
//
//   auto piece = platform::loadBodyGridSvg(dir / "tops/tee.svg", 100);
//   if (piece) { r->setSprite(piece->sprite); item->setLocalPosition(piece->placement); }
//   auto icon = platform::loadSvgSized(dir / "ui/bin.svg", 96, 96);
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
// are cached by file and size, so the same art is rasterised once; failures are not cached, so a
// file written later is found.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/core/Math.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {

struct PlacedSprite {
    Sprite sprite;
    Vec2 placement;  // world position of the sprite's pivot in body-grid coordinates
};

std::optional<PlacedSprite> loadBodyGridSvg(const std::filesystem::path& path, float pixelsPerUnit = 100);
std::optional<Sprite> loadSvgSized(const std::filesystem::path& path, int widthPx, int heightPx);

// How many loads had to read and rasterise a file (cache misses), for tests of the cache.
std::uint64_t svgRasterisations();
void clearSvgCache();

}  // namespace platform
