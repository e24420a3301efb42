#include "content/Palette.hpp"

#include "platform/render/GradientMap.hpp"

namespace content {

namespace {

using platform::Color;

// One stop per grey of the art, plus the ends, so shading keeps its steps after the mapping.
std::shared_ptr<const platform::Image> map(const int (&c)[8][3]) {
    static constexpr int kLevels[8] = {0x00, 0x3c, 0x7a, 0xa0, 0xc8, 0xe0, 0xf6, 0xff};
    std::vector<platform::GradientStop> stops;
    for (int i = 0; i < 8; ++i) stops.push_back({kLevels[i], Color::bytes(c[i][0], c[i][1], c[i][2])});
    return platform::makeGradientMap(stops);
}

}  // namespace

std::shared_ptr<const platform::Image> defaultSkinMap() {
    static const int c[8][3] = {{0x30, 0x18, 0x10}, {0x6b, 0x3a, 0x2a}, {0xc0, 0x7c, 0x62},
                                {0xe6, 0xa0, 0x80}, {0xfb, 0xcf, 0xb2}, {0xfe, 0xe0, 0xc8},
                                {0xff, 0xf1, 0xe4}, {0xff, 0xf8, 0xf0}};
    static const auto m = map(c);
    return m;
}

std::shared_ptr<const platform::Image> defaultHairMap() {
    static const int c[8][3] = {{0x20, 0x10, 0x08}, {0x3e, 0x22, 0x14}, {0x6a, 0x3c, 0x22},
                                {0x8c, 0x55, 0x30}, {0xb0, 0x74, 0x44}, {0xc9, 0x90, 0x5c},
                                {0xf0, 0xd0, 0xa8}, {0xff, 0xf0, 0xd8}};
    static const auto m = map(c);
    return m;
}

std::shared_ptr<const platform::Image> defaultEyeMap() {
    static const int c[8][3] = {{0x10, 0x14, 0x28}, {0x1e, 0x24, 0x44}, {0x22, 0x4a, 0x8c},
                                {0x35, 0x6e, 0xb8}, {0x5a, 0x9a, 0xe0}, {0x8c, 0xc0, 0xf0},
                                {0xff, 0xff, 0xff}, {0xff, 0xff, 0xff}};
    static const auto m = map(c);
    return m;
}

std::shared_ptr<const platform::Image> garmentMap(Color base) {
    auto mix = [&](float toward, float t) {
        return Color{base.r + (toward - base.r) * t, base.g + (toward - base.g) * t,
                     base.b + (toward - base.b) * t, 1};
    };
    return platform::makeGradientMap({{0x00, mix(0, 0.85f)},
                                      {0x3c, mix(0, 0.62f)},
                                      {0x7a, mix(0, 0.35f)},
                                      {0xa0, mix(0, 0.16f)},
                                      {0xc8, base},
                                      {0xe0, mix(1, 0.35f)},
                                      {0xf6, mix(1, 0.7f)},
                                      {0xff, mix(1, 0.85f)}});
}

}  // namespace content
