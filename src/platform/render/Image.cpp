/*
 * Owns the pixel array and converts between straight colours and stored premultiplied words. An
 * image either has both sizes above zero and an array, or is empty with sizes of zero and a null
 * pointer; constructors, moves and unfilled() all keep to that. The opaque flag travels with the
 * pixels on copy and move.
 */
#include "platform/render/Image.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// c * a / 255 rounded to nearest, exactly.
std::uint32_t scaleByAlpha(std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; }

// p * 255 / a rounded to nearest; premultiplied data never has p > a, but clamp in case it does.
std::uint8_t unscale(std::uint32_t p, std::uint32_t a) {
    // Adding a / 2 rounds to nearest: p = 100 at a = 200 gives 25600 / 200 = 128. The caller must
    // rule out a = 0.
    const std::uint32_t c = (p * 255 + a / 2) / a;
    return std::uint8_t(c > 255 ? 255 : c);
}

}  // namespace

Image::Image(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    // count() reads the two sizes, so they are set before the allocation.
    pixels_.reset(new std::uint32_t[count()]);
    std::memset(pixels_.get(), 0, count() * sizeof(std::uint32_t));
}

Image::Image(const Image& other) : width_(other.width_), height_(other.height_), opaque_(other.opaque_) {
    if (other.pixels_) {
        pixels_.reset(new std::uint32_t[count()]);
        std::copy(other.pixels_.get(), other.pixels_.get() + count(), pixels_.get());
    }
}

Image& Image::operator=(const Image& other) {
    // The copy is complete before the old pixels are let go, so a failed allocation leaves this
    // image as it was.
    if (this != &other) *this = Image(other);
    return *this;
}

Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      opaque_(std::exchange(other.opaque_, false)) {}

Image& Image::operator=(Image&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    opaque_ = std::exchange(other.opaque_, false);
    return *this;
}

Image Image::unfilled(int width, int height) {
    Image out;
    if (width < 1 || height < 1) return out;
    out.width_ = width;
    out.height_ = height;
    out.pixels_.reset(new std::uint32_t[out.count()]);
    return out;
}

Image::Rgba Image::pixel(int x, int y) const {
    if (!contains(x, y)) return {};
    return unpremultiply(row(y)[x]);
}

void Image::setPixel(int x, int y, Rgba colour) {
    // The non-const row() goes through data(), which also drops the opaque flag.
    if (contains(x, y)) row(y)[x] = premultiply(colour);
}

void Image::findOpaque() {
    std::uint32_t all = 0xFF000000u;
    const std::uint32_t* p = pixels_.get();
    // The top byte stays 0xFF only if every alpha is 255. An empty image would pass too, hence the
    // empty() test below.
    for (std::size_t i = 0, n = count(); i < n; ++i) all &= p[i];
    opaque_ = !empty() && (all & 0xFF000000u) == 0xFF000000u;
}

std::uint32_t Image::premultiply(Rgba colour) {
    const std::uint32_t a = colour.a;
    return a << 24 | scaleByAlpha(colour.r, a) << 16 | scaleByAlpha(colour.g, a) << 8 |
           scaleByAlpha(colour.b, a);
}

Image::Rgba Image::unpremultiply(std::uint32_t word) {
    const std::uint32_t a = word >> 24;
    // Avoids a division by zero; the colour is already lost at alpha 0.
    if (a == 0) return {};
    return {unscale(word >> 16 & 0xFF, a), unscale(word >> 8 & 0xFF, a), unscale(word & 0xFF, a),
            std::uint8_t(a)};
}

}  // namespace platform
