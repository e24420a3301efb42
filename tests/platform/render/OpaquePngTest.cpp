// Pictures of the screen are written without alpha: what shows is the colour over black, as the
// screen composes it, and every pixel reads back opaque.
#include <gtest/gtest.h>
#include <png.h>

#include "platform/render/Image.hpp"
#include "platform/render/Png.hpp"

namespace {

using platform::Image;

TEST(OpaquePng, KeepsTheColourAsShownAndDropsTheAlpha) {
    struct Case {
        Image::Rgba in, out;
    };
    const Case cases[] = {
        {{250, 236, 244, 255}, {250, 236, 244, 255}},
        {{255, 0, 0, 128}, {128, 0, 0, 255}},
        {{10, 200, 30, 0}, {0, 0, 0, 255}},
        {{0, 0, 0, 255}, {0, 0, 0, 255}},
    };
    Image image(std::size(cases), 3);
    for (int y = 0; y < 3; ++y)
        for (std::size_t i = 0; i < std::size(cases); ++i) image.setPixel(int(i), y, cases[i].in);
    const auto png = platform::encodeOpaquePng(image);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_RGB) << "the header's colour type: RGB, no alpha";
    const auto back = platform::decodePng(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), int(std::size(cases)));
    for (int y = 0; y < 3; ++y)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(back->pixel(int(i), y), cases[i].out) << i;
}

TEST(OpaquePng, RefusesAnEmptyImage) { EXPECT_TRUE(platform::encodeOpaquePng(Image()).empty()); }

}  // namespace
