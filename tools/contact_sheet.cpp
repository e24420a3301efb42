// contact_sheet: tiles the same crop of several pictures into one, left to right and top to
// bottom, so many screenshots can be looked at together.
//
//   contact_sheet OUT.png COLUMNS X Y W H IN.png...
//
// X Y W H is the crop, in pixels of each input from its top left; inputs smaller than the crop
// leave the rest of their cell white. A picture that cannot be read stops the run with its reason.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.hpp"
#include "platform/render/Png.hpp"

namespace {

bool number(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    int columns = 0, x = 0, y = 0, w = 0, h = 0;
    if (argc < 8 || !number(argv[2], columns) || !number(argv[3], x) || !number(argv[4], y) ||
        !number(argv[5], w) || !number(argv[6], h) || columns < 1 || w < 1 || h < 1) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS X Y W H IN.png...\n");
        return 2;
    }
    const int count = argc - 7;
    const int rows = (count + columns - 1) / columns;
    constexpr int kGap = 4;
    platform::Image sheet(columns * (w + kGap) + kGap, rows * (h + kGap) + kGap);
    for (int py = 0; py < sheet.height(); ++py)
        for (int px = 0; px < sheet.width(); ++px) sheet.setPixel(px, py, {90, 90, 90, 255});
    for (int i = 0; i < count; ++i) {
        std::string why;
        const auto picture = platform::loadPng(argv[7 + i], &why);
        if (!picture) {
            std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[7 + i], why.c_str());
            return 1;
        }
        const int left = kGap + (i % columns) * (w + kGap), top = kGap + (i / columns) * (h + kGap);
        for (int cy = 0; cy < h; ++cy)
            for (int cx = 0; cx < w; ++cx) {
                const int sx = x + cx, sy = y + cy;
                const bool inside = sx < picture->width() && sy < picture->height();
                sheet.setPixel(left + cx, top + cy,
                               inside ? picture->pixel(sx, sy) : platform::Image::Rgba{255, 255, 255, 255});
            }
    }
    if (!platform::savePng(sheet, argv[1])) return 1;
    return 0;
}
