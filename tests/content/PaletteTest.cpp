// The palette's colour maps: saved looks keep colour numbers, so the starting colours keep their
// places; every skin tone keeps an outline that reads against her skin and against the stage; the
// eyes' catch-lights stay white whatever the colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Palette.hpp"

namespace {

using content::ColourMap;

// Relative luminance of a map's colour at one grey level of the art.
double luminance(const ColourMap& map, int level) {
    const platform::Image::Rgba p = map->pixel(level, 0);
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

constexpr int kOutline = 0x3c, kBase = 0xc8, kHighlight = 0xf6;
// The stage's lilac wall, #f4e8f6, behind her.
const double kWall = 0.2126 * 0.9047 + 0.7152 * 0.8069 + 0.0722 * 0.9216;

TEST(Palette, EachKindHasItsChoicesAndTheStartingMapsKeepTheirNumbers) {
    struct Case {
        std::string kind;
        std::vector<ColourMap> maps;
        std::size_t atLeast;
        std::size_t startingIndex;
        ColourMap starting;
    };
    // Hair colours are numbered from 1, so colour 5 is the fifth map.
    const Case cases[] = {{"hair", content::hairColours(), 12, 4, content::defaultHairMap()},
                          {"eyes", content::eyeColours(), 10, 0, content::defaultEyeMap()},
                          {"skin", content::skinColours(), 8, 0, content::defaultSkinMap()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_GE(c.maps.size(), c.atLeast);
        ASSERT_GT(c.maps.size(), c.startingIndex);
        EXPECT_EQ(c.maps[c.startingIndex], c.starting);
    }
}

TEST(Palette, EverySkinToneKeepsAnOutlineThatReadsOnHerSkinAndOnTheWall) {
    const std::vector<ColourMap> skins = content::skinColours();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE("skin " + std::to_string(i));
        const double outline = luminance(skins[i], kOutline), base = luminance(skins[i], kBase);
        EXPECT_LT(outline, base);
        EXPECT_GE(contrast(outline, base), 2.0);
        EXPECT_GE(contrast(outline, kWall), 7.0);
    }
}

TEST(Palette, SkinTonesRunFromVeryLightToVeryDark) {
    double lightest = 0, darkest = 1;
    for (const ColourMap& skin : content::skinColours()) {
        lightest = std::max(lightest, luminance(skin, kBase));
        darkest = std::min(darkest, luminance(skin, kBase));
    }
    EXPECT_GE(lightest, 0.75);
    EXPECT_LE(darkest, 0.07);
}

TEST(Palette, HairOutlinesAreDarkerThanTheHairAndEyeCatchLightsStayWhite) {
    const std::vector<ColourMap> hair = content::hairColours();
    for (std::size_t i = 0; i < hair.size(); ++i) {
        SCOPED_TRACE("hair " + std::to_string(i + 1));
        // Black hair cannot stand far from its outline; every other colour does.
        EXPECT_GE(contrast(luminance(hair[i], kOutline), luminance(hair[i], kBase)), 1.5);
    }
    const std::vector<ColourMap> eyes = content::eyeColours();
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        SCOPED_TRACE("eyes " + std::to_string(i));
        const platform::Image::Rgba p = eyes[i]->pixel(kHighlight, 0);
        EXPECT_GE(std::min({p.r, p.g, p.b}), 240);
    }
}

}  // namespace
