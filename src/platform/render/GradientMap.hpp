#pragma once
// Gradient maps: the recolouring behind ShaderKind::GradientMap.
//
//   auto strip = platform::makeGradientMap({{0, shadow}, {160, base}, {200, light}, {255, shine}});
//   platform::Image tinted = platform::applyGradientMap(greyArt, *strip);
//
// Hair, eyes and clothes are drawn in pure greys (r = g = b). Each pixel's grey level picks a colour
// from the strip: the level is the red channel of the un-premultiplied colour (exact for grey art,
// and cheaper than a luminance sum); the pixel keeps its own alpha. Strips of any width work (the
// level is scaled to the width); makeGradientMap builds the usual 256x1 one, linear between stops,
// holding the first and last colours beyond the ends.
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace platform {

struct GradientStop {
    int position = 0;  // 0..255 along the strip
    Color color;
};

std::shared_ptr<Image> makeGradientMap(const std::vector<GradientStop>& stops);
Image applyGradientMap(const Image& source, const Image& gradientMap);

}  // namespace platform
