/*
 * Builds gradient strips from colour stops and recolours images through them. makeGradientMap()
 * sorts the stops and samples them at 256 places; applyGradientMap() reads a strip into a table of
 * straight colours, then maps each source word through it by grey level. The source alpha is kept,
 * and the strip's own alpha plays no part in the result.
 */
#include "platform/render/GradientMap.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

std::uint8_t toByte(float channel) {
    // Clamping comes first so the rounded value fits a byte: 0.5 gives 127.5 and so 128, while 1.2
    // gives 255.
    return std::uint8_t(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Needs sorted stops and at least one of them. Two stops at one position make a hard edge: with
// stops at 0, 100, 100 and 200, x = 100 takes the first of the pair and x = 101 blends on from the
// second.
Color colourAt(const std::vector<GradientStop>& stops, int x) {
    if (x <= stops.front().position) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& hi = stops[i];
        if (x > hi.position) continue;
        const GradientStop& lo = stops[i - 1];
        const int span = hi.position - lo.position;
        return span <= 0 ? hi.color : lerp(lo.color, hi.color, float(x - lo.position) / float(span));
    }
    return stops.back().color;
}

// The strip's 256 entries, straight colour, as the lookup table of one recolour.
std::array<Image::Rgba, 256> lookupTable(const Image& strip) {
    std::array<Image::Rgba, 256> lut{};
    // Scales the level to the strip's width and stays below it: at width 64, level 255 reads pixel
    // 63.
    for (int level = 0; level < 256; ++level) lut[level] = strip.pixel(level * strip.width() / 256, 0);
    return lut;
}

std::uint32_t premultiplied(const Image::Rgba& c, std::uint32_t alpha) {
    auto scale = [alpha](std::uint32_t v) { return (v * alpha + 127) / 255; };
    return alpha << 24 | scale(c.r) << 16 | scale(c.g) << 8 | scale(c.b);
}

}  // namespace

std::shared_ptr<Image> makeGradientMap(const std::vector<GradientStop>& stops) {
    auto strip = std::make_shared<Image>(256, 1);
    // Without stops the strip stays transparent black, which recolours every pixel to black at its
    // own alpha.
    if (stops.empty()) return strip;
    std::vector<GradientStop> sorted = stops;
    // Stable, so stops at the same position keep the order the caller gave them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    for (int x = 0; x < 256; ++x) {
        const Color c = colourAt(sorted, x);
        strip->setPixel(x, 0, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
    }
    return strip;
}

// Art is drawn in flat colours, so most pixels repeat the one before: the last word's result is
// kept, and opaque pixels take their result straight from a table.
Image applyGradientMap(const Image& source, const Image& gradientMap) {
    if (source.empty() || gradientMap.empty()) return Image(source.width(), source.height());
    Image out = Image::unfilled(source.width(), source.height());
    const auto lut = lookupTable(gradientMap);
    std::array<std::uint32_t, 256> opaque{};
    for (std::size_t level = 0; level < 256; ++level) opaque[level] = premultiplied(lut[level], 255);
    const std::uint32_t* in = source.data();
    std::uint32_t* dst = out.data();
    const std::size_t count = std::size_t(source.width()) * std::size_t(source.height());
    // This pair is already a right answer, so leading transparent pixels need no lookup.
    std::uint32_t lastIn = 0, lastOut = 0;  // transparent stays transparent
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = in[i];
        if (word != lastIn) {
            lastIn = word;
            const std::uint32_t alpha = word >> 24;
            // Red is stored premultiplied, so a translucent pixel is divided back to its grey
            // level first: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap at 255
            // keeps the index inside the table should red exceed alpha.
            const std::uint32_t red = word >> 16 & 0xFF;
            if (alpha == 255)
                lastOut = opaque[red];
            else if (alpha == 0)
                lastOut = 0;
            else
                lastOut =
                    premultiplied(lut[std::min<std::uint32_t>(255, (red * 255 + alpha / 2) / alpha)], alpha);
        }
        dst[i] = lastOut;
    }
    return out;
}

}  // namespace platform
