#pragma once
// Image: a picture in memory, laid out as cairo's CAIRO_FORMAT_ARGB32 so the renderer can wrap it
// with cairo_image_surface_create_for_data(image.bytes(), CAIRO_FORMAT_ARGB32, w, h, stride) and
// draw into it or from it without copying.
//
//   platform::Image image(64, 64);                 // transparent black
//   image.setPixel(3, 4, {255, 128, 0, 200});      // straight colour in, stored premultiplied
//   platform::Image::Rgba c = image.pixel(3, 4);   // straight colour out
//
// Each pixel is one 32-bit native-endian word 0xAARRGGBB with the colour premultiplied by alpha;
// rows follow each other with no padding (stride = width * 4, which is what cairo asks for this
// format). Premultiplying rounds to nearest, as cairo does, so a straight colour read back is off by
// at most 127.5 / alpha + 0.5 per channel: exact when opaque, lost entirely when fully transparent.
// Coordinates outside the image read as transparent black and writes there are ignored.
//
// findOpaque() notes whether every pixel is fully opaque, so a renderer can hand cairo the pixels as
// RGB24 and have them copied instead of blended; any access that could write forgets it again.
//
// Image::unfilled(w, h) leaves the pixels as the allocator gives them, for a loader that writes
// every one of them next: clearing megabytes only to overwrite them is a pass over memory wasted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Image {
   public:
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };

    Image() = default;
    // Zero-filled; a width or height below 1 gives an empty image.
    Image(int width, int height);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    // Same size rules, pixels unspecified until written.
    static Image unfilled(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    bool empty() const { return !pixels_; }

    std::uint32_t* data() { return opaque_ = false, pixels_.get(); }
    const std::uint32_t* data() const { return pixels_.get(); }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(data()); }
    std::uint32_t* row(int y) { return data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* row(int y) const { return pixels_.get() + std::size_t(y) * std::size_t(width_); }

    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);

    // True only after findOpaque() found every pixel opaque and nothing could have written since.
    bool opaque() const { return opaque_; }
    void findOpaque();
    // For a loader that looked at every pixel while writing them: what findOpaque() would find.
    void noteOpaque(bool everyPixelOpaque) { opaque_ = everyPixelOpaque && !empty(); }

    static std::uint32_t premultiply(Rgba colour);
    static Rgba unpremultiply(std::uint32_t word);

   private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    std::size_t count() const { return std::size_t(width_) * std::size_t(height_); }

    // A plain array rather than a vector, which would clear what unfilled() leaves.
    std::unique_ptr<std::uint32_t[]> pixels_;
    bool opaque_ = false;
};

}  // namespace platform
