/*
 * Turns small sets of colours into gradient maps of eight stops from 0x00 to 0xff: the six greys
 * of the art and the two ends. The default maps spell out all eight colours; the hair, eye, skin
 * and garment builders work theirs out from one to three given colours by blending. The list
 * functions put the maps in button order, so a map's place in its list decides the number a saved
 * look refers to.
 */
#include "content/Palette.hpp"

#include "platform/render/GradientMap.hpp"

namespace content {

namespace {

using platform::Color;

// One stop per grey of the art, plus the ends, so shading keeps its steps after the mapping.
ColourMap map(const int (&c)[8][3]) {
    // Same order as the rows of c: row 1 colours the outline grey 0x3c, row 4 the base grey 0xc8.
    // A change here shifts the default maps only, as the other builders write their levels out
    // themselves.
    static constexpr int kLevels[8] = {0x00, 0x3c, 0x7a, 0xa0, 0xc8, 0xe0, 0xf6, 0xff};
    std::vector<platform::GradientStop> stops;
    for (int i = 0; i < 8; ++i) stops.push_back({kLevels[i], Color::bytes(c[i][0], c[i][1], c[i][2])});
    return platform::makeGradientMap(stops);
}

// t < 0 darkens towards black, t > 0 pales towards white.
Color tone(Color c, float t) {
    // The size of t is the share of the way to go. A channel of 0.4 becomes 0.2 at t = -0.5 and
    // 0.7 at t = 0.5; t = 0 leaves it alone. Alpha is set to 1 whatever c holds.
    const float to = t < 0 ? 0.0f : 1.0f, k = t < 0 ? -t : t;
    return {c.r + (to - c.r) * k, c.g + (to - c.g) * k, c.b + (to - c.b) * k, 1};
}

// t = 0 gives a and t = 1 gives b, with alpha set to 1.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The art's greys: outline 0x3c, deep shadow 0x7a, shadow 0xa0, base 0xc8, light 0xe0, highlight 0xf6.
ColourMap hairMap(Color dark, Color base, Color light) {
    // Three colours fix outline, base and highlight, and the rest is blended between them. For the
    // first hair colour the red channel runs from 20 (dark) to 58 (base), so the deep shadow gets
    // 39 and the shadow about 50; the light grey, halfway to the highlight's 122, gets 90.
    return platform::makeGradientMap({{0x00, tone(dark, -0.5f)},
                                      {0x3c, dark},
                                      {0x7a, mix(dark, base, 0.5f)},
                                      {0xa0, mix(dark, base, 0.8f)},
                                      {0xc8, base},
                                      {0xe0, mix(base, light, 0.5f)},
                                      {0xf6, light},
                                      {0xff, tone(light, 0.5f)}});
}

ColourMap eyeMap(Color dark, Color base, Color light) {
    const Color white = Color::bytes(255, 255, 255);
    // Unlike hair, the base colour sits at 0xa0 and the light one is already reached at 0xe0. The
    // two top stops are white for every eye colour, so the highlight in the eye does not take the
    // tint.
    return platform::makeGradientMap({{0x00, tone(dark, -0.5f)},
                                      {0x3c, dark},
                                      {0x7a, mix(dark, base, 0.5f)},
                                      {0xa0, base},
                                      {0xc8, mix(base, light, 0.5f)},
                                      {0xe0, light},
                                      {0xf6, white},
                                      {0xff, white}});
}

// The outline is chosen per tone: a fixed darkening turns grey on the palest skin and sinks into the
// darkest, and either way her lines stop reading.
ColourMap skinMap(Color base, Color outline) {
    // Apart from the outline, everything follows from the base. A base channel of 255 drops to
    // about 194 in the deep shadow (24 percent darker) and about 230 in the shadow, while the
    // lights go 30, 65 and 80 percent of the way to white.
    return platform::makeGradientMap({{0x00, tone(outline, -0.5f)},
                                      {0x3c, outline},
                                      {0x7a, tone(base, -0.24f)},
                                      {0xa0, tone(base, -0.1f)},
                                      {0xc8, base},
                                      {0xe0, tone(base, 0.3f)},
                                      {0xf6, tone(base, 0.65f)},
                                      {0xff, tone(base, 0.8f)}});
}

}  // namespace

ColourMap defaultSkinMap() {
    static const int c[8][3] = {{0x30, 0x18, 0x10}, {0x6b, 0x3a, 0x2a}, {0xc0, 0x7c, 0x62},
                                {0xe6, 0xa0, 0x80}, {0xfb, 0xcf, 0xb2}, {0xfe, 0xe0, 0xc8},
                                {0xff, 0xf1, 0xe4}, {0xff, 0xf8, 0xf0}};
    // Built on the first call and then kept, so each caller shares one image. The other two
    // default maps work the same way.
    static const auto m = map(c);
    return m;
}

ColourMap defaultHairMap() {
    static const int c[8][3] = {{0x20, 0x10, 0x08}, {0x3e, 0x22, 0x14}, {0x6a, 0x3c, 0x22},
                                {0x8c, 0x55, 0x30}, {0xb0, 0x74, 0x44}, {0xc9, 0x90, 0x5c},
                                {0xf0, 0xd0, 0xa8}, {0xff, 0xf0, 0xd8}};
    // This same image is the fifth hair colour and the dye material's starting map.
    static const auto m = map(c);
    return m;
}

ColourMap defaultEyeMap() {
    static const int c[8][3] = {{0x10, 0x14, 0x28}, {0x1e, 0x24, 0x44}, {0x22, 0x4a, 0x8c},
                                {0x35, 0x6e, 0xb8}, {0x5a, 0x9a, 0xe0}, {0x8c, 0xc0, 0xf0},
                                {0xff, 0xff, 0xff}, {0xff, 0xff, 0xff}};
    static const auto m = map(c);
    return m;
}

ColourMap garmentMap(Color base) {
    // Hides the file's own mix: this one blends the base towards a single level, 0 for black or 1
    // for white. With a base channel of 0.8, the deep shadow is 0.8 - 0.8 * 0.35 = 0.52 and the
    // light grey 0.8 + 0.2 * 0.35 = 0.87.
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

// Number 5 is the starting hair colour (the stage's default hair map); 0 stays free, as it means
// "no second colour" for the dye copies of these buttons.
std::vector<ColourMap> hairColours() {
    const auto c = [](int r, int g, int b) { return Color::bytes(r, g, b); };
    // Each row gives dark, base and light. Numbers start at 1, so the map at index 4 is number 5;
    // a row put in before it would move the starting colour and the later saved numbers.
    return {hairMap(c(0x14, 0x12, 0x1a), c(0x3a, 0x36, 0x44), c(0x7a, 0x76, 0x8c)),
            hairMap(c(0x24, 0x14, 0x0c), c(0x5a, 0x36, 0x20), c(0x9a, 0x70, 0x50)),
            hairMap(c(0x4a, 0x12, 0x0a), c(0xb0, 0x40, 0x22), c(0xf0, 0x90, 0x60)),
            hairMap(c(0x7a, 0x52, 0x20), c(0xe8, 0xc0, 0x70), c(0xff, 0xf0, 0xc0)),
            defaultHairMap(),
            hairMap(c(0x80, 0x28, 0x50), c(0xf0, 0x88, 0xb4), c(0xff, 0xd8, 0xea)),
            hairMap(c(0x1c, 0x2a, 0x6a), c(0x48, 0x78, 0xd8), c(0xb0, 0xd0, 0xff)),
            hairMap(c(0x50, 0x44, 0x70), c(0xb8, 0xa8, 0xe0), c(0xf0, 0xec, 0xff)),
            hairMap(c(0x7a, 0x6a, 0x50), c(0xf0, 0xe6, 0xd0), c(0xff, 0xfc, 0xf2)),
            hairMap(c(0x3a, 0x3e, 0x48), c(0xa8, 0xae, 0xb8), c(0xea, 0xee, 0xf4)),
            hairMap(c(0x1c, 0x5a, 0x48), c(0x6c, 0xcc, 0xaa), c(0xd0, 0xf6, 0xe6)),
            hairMap(c(0x6a, 0x28, 0x0a), c(0xe8, 0x84, 0x3a), c(0xff, 0xd0, 0x98))};
}

std::vector<ColourMap> eyeColours() {
    const auto c = [](int r, int g, int b) { return Color::bytes(r, g, b); };
    // Numbered from 0, so index and number agree and the default map must stay first. Each row
    // gives dark, base and light.
    return {defaultEyeMap(),
            eyeMap(c(0x2a, 0x14, 0x08), c(0x7a, 0x4a, 0x24), c(0xc0, 0x90, 0x60)),
            eyeMap(c(0x0c, 0x2a, 0x14), c(0x2e, 0x8a, 0x4a), c(0x90, 0xd8, 0x90)),
            eyeMap(c(0x3a, 0x28, 0x08), c(0xb0, 0x80, 0x20), c(0xf0, 0xd0, 0x70)),
            eyeMap(c(0x24, 0x10, 0x3a), c(0x80, 0x4c, 0xc0), c(0xd0, 0xb0, 0xf4)),
            eyeMap(c(0x20, 0x24, 0x2a), c(0x70, 0x7c, 0x88), c(0xc0, 0xc8, 0xd0)),
            eyeMap(c(0x3a, 0x08, 0x10), c(0xc0, 0x2a, 0x40), c(0xf4, 0x90, 0xa0)),
            eyeMap(c(0x06, 0x2e, 0x36), c(0x1c, 0xa8, 0xb8), c(0x9a, 0xec, 0xf0)),
            eyeMap(c(0x44, 0x0c, 0x2c), c(0xe0, 0x5c, 0xa0), c(0xff, 0xb8, 0xdc)),
            eyeMap(c(0x0e, 0x08, 0x06), c(0x3c, 0x26, 0x1a), c(0x80, 0x60, 0x48))};
}

std::vector<ColourMap> skinColours() {
    const auto c = [](int r, int g, int b) { return Color::bytes(r, g, b); };
    // Each row gives base, then outline. The order follows the saved numbers and not lightness, so
    // sorting the rows by tone would change the skin of saved looks.
    return {defaultSkinMap(),
            skinMap(c(0xff, 0xe4, 0xd6), c(0x6a, 0x3c, 0x30)),
            skinMap(c(0xe4, 0xb0, 0x84), c(0x6a, 0x3a, 0x22)),
            skinMap(c(0xb8, 0x7c, 0x54), c(0x4a, 0x26, 0x14)),
            skinMap(c(0x7c, 0x4c, 0x30), c(0x1e, 0x10, 0x0a)),
            skinMap(c(0xb8, 0xd8, 0xf0), c(0x3a, 0x4a, 0x78)),
            skinMap(c(0xd2, 0xa0, 0x6e), c(0x5c, 0x34, 0x1c)),
            skinMap(c(0x64, 0x3c, 0x28), c(0x14, 0x0a, 0x06))};
}

}  // namespace content
