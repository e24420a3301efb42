#pragma once
// SvgLoader: vector art turned into sprites with librsvg. ArtCache keeps what it draws.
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
// Both rasterisers run on any thread: a missing, unreadable or empty file gives no result and the
// reason in `why`; they log nothing.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {

// The longest side either rasteriser draws.
inline constexpr int kMaxArtSide = 8192;

struct PlacedSprite {
    Sprite sprite;
    Vec2 placement;  // world position of the sprite's pivot in body-grid coordinates
};

std::optional<PlacedSprite> rasteriseBodyGrid(const std::filesystem::path& path, float pixelsPerUnit,
                                              std::string& why);
std::optional<Sprite> rasteriseSized(const std::filesystem::path& path, int widthPx, int heightPx,
                                     std::string& why);

// What the pixels depend on besides the file and the size: this rasteriser's version and
// librsvg's. Art drawn under another is drawn again.
std::string rasteriserVersion();

}  // namespace platform
