/*
 * Checks recolouring of grey art through a gradient strip, where a pixel's grey level picks the
 * colour at that x of the strip. The first tests call makeGradientMap and applyGradientMap
 * directly; the MaterialRender tests go through a material on a sprite and read rendered pixels.
 * Most art is a flat level 160 and the usual strip has its base colour at stop 160, so a correct
 * recolour gives that base colour. One test counts the builds in the engine's image cache instead,
 * to show when a recoloured image is reused.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/DerivedImages.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/Material.hpp"
#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

const Color kShadow = Color::bytes(40, 10, 20);
const Color kBase = Color::bytes(200, 30, 60);
const Color kLight = Color::bytes(250, 200, 210);

std::shared_ptr<Image> hairStrip(Color base = kBase) {
    // Level 160 lands exactly on a stop, so the expected colour is the base itself and needs no
    // interpolation.
    return makeGradientMap({{0, kShadow}, {160, base}, {255, kLight}});
}

bool near(Image::Rgba a, Image::Rgba b, int tolerance = 2) {
    // The byte channels are promoted to int before the subtraction, so a negative difference does
    // not wrap. Alpha must match within the tolerance too.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The colour editor's grey art: a level-160 pixel, the base colour of the strip above.
std::shared_ptr<Image> greyArt(std::uint8_t alpha = 255) {
    return solidImage(10, 10, {160, 160, 160, alpha});
}

}  // namespace

TEST(GradientMap, StripIsLinearBetweenStopsAndHeldBeyondThem) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto strip = makeGradientMap({{150, blue}, {50, red}});  // stops in any order
    // One pixel for each grey level, 0 to 255.
    ASSERT_EQ(strip->width(), 256);
    ASSERT_EQ(strip->height(), 1);
    struct Case {
        int x;
        Image::Rgba expected;
    };
    // Levels 0 and 255 lie beyond the stops and keep the end colours. Level 125 is three quarters
    // of the way from 50 to 150, so red is 0.25 * 255, about 64, and blue 0.75 * 255, about 191.
    const Case cases[] = {{0, {255, 0, 0, 255}},    {50, {255, 0, 0, 255}},  {100, {128, 0, 128, 255}},
                          {125, {64, 0, 191, 255}}, {150, {0, 0, 255, 255}}, {255, {0, 0, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(near(strip->pixel(c.x, 0), c.expected, 1));
    }
}

TEST(GradientMap, GreyLevelPicksTheColourAndAlphaIsKept) {
    Image art(3, 1);
    art.setPixel(0, 0, {160, 160, 160, 255});
    art.setPixel(1, 0, {160, 160, 160, 100});  // semi-transparent edge of a strand
    art.setPixel(2, 0, {0, 0, 0, 0});
    const Image out = applyGradientMap(art, *hairStrip());
    EXPECT_TRUE(near(out.pixel(0, 0), {200, 30, 60, 255}));
    // The level looked up must be 160 even at alpha 100. A grey darkened by its alpha, 160 * 100 /
    // 255 or about 63, would pick a red near 103 instead of 200.
    EXPECT_TRUE(near(out.pixel(1, 0), {200, 30, 60, 100}, 3));
    // Only alpha is compared, as a fully transparent pixel shows no colour.
    EXPECT_EQ(out.pixel(2, 0).a, 0);
}

// A suite name of its own is needed, because GoogleTest does not let TEST and TEST_F share one.
struct MaterialRender : RenderTestScene {};

TEST_F(MaterialRender, OnlyTheGradientShaderUsesTheStrip) {
    auto gradient = Material::create("Hair", ShaderKind::GradientMap);
    auto plain = Material::create("Plain", ShaderKind::PlainSprite);
    // The list holds copies of the pointers, but both still lead to the same materials, so the
    // strip reaches the ones used below.
    for (auto& m : {gradient, plain}) m->setTexture(kGradientMapTexture, hairStrip());
    auto withoutStrip = Material::create("Unset", ShaderKind::GradientMap);

    struct Case {
        const char* what;
        std::shared_ptr<Material> material;
        Image::Rgba expected;
    };
    const Case cases[] = {
        {"gradient map", gradient, {200, 30, 60, 255}},
        {"plain ignores _GradientMap", plain, {160, 160, 160, 255}},
        {"gradient shader without a strip draws plain", withoutStrip, {160, 160, 160, 255}},
        {"no material", nullptr, {160, 160, 160, 255}},
    };
    SpriteRenderer* hair = addSprite("Hair", greyArt(), {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hair->setMaterial(c.material);
        // The red channel is cast to int, or the message would print it as a character.
        EXPECT_TRUE(near(pixelAt(20, 20), c.expected)) << int(pixelAt(20, 20).r);
    }
}

TEST_F(MaterialRender, ChangingASharedMaterialRecoloursEverySpriteUsingIt) {
    auto hairMaterial = Material::create("Hair", ShaderKind::GradientMap);
    hairMaterial->setTexture(kGradientMapTexture, hairStrip());
    addSprite("Front", greyArt(), {-1, 0})->setMaterial(hairMaterial);
    addSprite("Back", greyArt(), {1, 0})->setMaterial(hairMaterial);
    // Rendering before the change gives any stored recolour the chance to go stale, which the
    // checks after the new strip would then reveal.
    EXPECT_TRUE(near(pixelAt(10, 20), {200, 30, 60, 255}));

    hairMaterial->setTexture(kGradientMapTexture, hairStrip(Color::bytes(20, 90, 230)));
    EXPECT_TRUE(near(pixelAt(10, 20), {20, 90, 230, 255}));
    EXPECT_TRUE(near(pixelAt(30, 20), {20, 90, 230, 255}));
}

TEST_F(MaterialRender, RecolouringIsRedoneOnlyWhenTheImageOrStripChanges) {
    auto material = Material::create("Hair", ShaderKind::GradientMap);
    material->setTexture(kGradientMapTexture, hairStrip());
    // Both sprites must share this one image; a second greyArt() call would make another image and
    // add a build.
    auto art = greyArt();
    SpriteRenderer* a = addSprite("A", art, {-1, 0});
    addSprite("B", art, {1, 0})->setMaterial(material);
    a->setMaterial(material);
    DerivedImages& cache = DerivedImages::of(engine);

    // The counter keeps adding up, so each check compares with this starting value.
    const auto before = cache.recolourBuilds();
    engine.frame();
    EXPECT_EQ(cache.recolourBuilds(), before + 1);  // one image, one strip, two sprites
    // A move changes neither the image nor the strip, so the stored result is used again.
    a->object()->setLocalPosition(Vec2{-1.2f, 0});
    engine.frame();
    EXPECT_EQ(cache.recolourBuilds(), before + 1);
    material->setTexture(kGradientMapTexture, hairStrip(Color::bytes(0, 0, 0)));
    engine.frame();
    EXPECT_EQ(cache.recolourBuilds(), before + 2);
    // The new image has the same pixels but is another object, and that alone costs a build. B
    // still shows the old image, whose result is kept, so the count rises by one and not two.
    a->setSprite(centredSprite(greyArt()));
    engine.frame();
    EXPECT_EQ(cache.recolourBuilds(), before + 3);
}

TEST_F(MaterialRender, ArtWithItsOwnColoursIsRecolouredFromItsGreys) {
    // A garment whose plain look is blue but whose greys say "160": the strip reads the greys.
    auto gradient = Material::create("Shirt", ShaderKind::GradientMap);
    gradient->setTexture(kGradientMapTexture, hairStrip());
    SpriteRenderer* shirt = addSprite("Shirt", testsupport::solidImage(10, 10, testsupport::kBlue), {0, 0});
    // This is a copy, so the greys take effect only once it is handed back through setSprite.
    platform::Sprite withGreys = shirt->sprite();
    withGreys.greys = greyArt();
    shirt->setSprite(withGreys);
    // Without a material the sprite's own image is drawn, and the greys have no effect.
    EXPECT_TRUE(near(pixelAt(20, 20), testsupport::kBlue));
    shirt->setMaterial(gradient);
    EXPECT_TRUE(near(pixelAt(20, 20), {200, 30, 60, 255}));
}

// Flat art repeats its pixels; a run of one word, and a word after a different one, must map as that
// pixel alone does, at every grey level and alpha (transparent pixels with stray colour included).
TEST(GradientMap, RunsOfPixelsMapAsEachPixelAlone) {
    const auto strip = hairStrip();
    std::vector<std::uint32_t> words;
    // Grey never exceeds alpha here, as in premultiplied colour; the stray word added after the
    // loops is the one exception.
    for (std::uint32_t alpha = 0; alpha < 256; alpha += 17)
        for (std::uint32_t grey = 0; grey <= alpha; grey += 5)
            words.push_back(alpha << 24 | grey << 16 | grey << 8 | grey);
    words.push_back(0x00102030u);  // no alpha but some colour: still transparent
    Image art(int(words.size()), 3);
    for (std::size_t i = 0; i < words.size(); ++i) {
        art.row(0)[i] = words[i];                     // each word once, after another
        // Integer division rounds i down to a multiple of four: 4, 5, 6 and 7 all take word 4.
        art.row(1)[i] = words[i / 4 * 4];             // runs of four
        art.row(2)[i] = words[words.size() - 1 - i];  // backwards
    }
    const Image out = applyGradientMap(art, *strip);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            // A one-pixel image has no neighbour before it, so its result cannot depend on a run.
            Image one(1, 1);
            one.row(0)[0] = art.row(y)[x];
            const Image alone = applyGradientMap(one, *strip);
            // The match must be exact, with no tolerance, and the first mismatch ends the test.
            ASSERT_EQ(out.row(y)[x], alone.row(0)[0]) << "row " << y << " word " << std::hex << art.row(y)[x];
        }
}
