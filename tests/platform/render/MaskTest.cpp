/*
 * Checks how sprite masks cut sprites, by testing whether chosen pixels of a rendered frame are
 * still red. The fixture puts one mask over the left half of one sprite, so a pixel in each half
 * tells which side shows. A sprite is cut only if its own interaction asks for it, the mask is
 * active, and the sprite's layer and order fall within the mask's range. The tests change one of
 * these at a time.
 */
#include <gtest/gtest.h>

#include "platform/render/SpriteMask.hpp"
#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

// A 20x10 red sprite over x 10..29, y 15..24 and a mask over its left half (x 10..19).
struct MaskTest : RenderTestScene {
    SpriteRenderer* sprite = nullptr;
    SpriteMask* mask = nullptr;
    void SetUp() override {
        // The base fixture is set up first, because addSprite and scene come from it.
        RenderTestScene::SetUp();
        sprite = addSprite("Skirt", solidImage(20, 10, kRed), {0, 0}, "Tops");
        SceneObject* shape = scene->create("Cut");
        // Half a unit is 5 pixels, which moves the mask's centre from x 20 to x 15; at 10 pixels
        // wide it covers x 10..19.
        shape->setLocalPosition(Vec2{-0.5f, 0});
        mask = shape->add<SpriteMask>();
        mask->setSprite(centredSprite(solidImage(10, 10, {255, 255, 255, 255})));
    }
    bool leftShown() { return pixelAt(14, 20) == kRed; }
    bool rightShown() { return pixelAt(25, 20) == kRed; }
};

}  // namespace

TEST_F(MaskTest, InteractionChoosesWhichSideOfTheMaskShows) {
    struct Case {
        MaskInteraction interaction;
        bool left, right;
    };
    const Case cases[] = {
        {MaskInteraction::None, true, true},
        {MaskInteraction::VisibleInsideMask, true, false},
        {MaskInteraction::VisibleOutsideMask, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.interaction));
        sprite->setMaskInteraction(c.interaction);
        EXPECT_EQ(leftShown(), c.left);
        EXPECT_EQ(rightShown(), c.right);
    }
    // The mask itself is never drawn: outside the sprite the background stays.
    EXPECT_EQ(pixelAt(14, 10), kBlack);
}

TEST_F(MaskTest, AHiddenMaskCoversNothing) {
    mask->object()->setActive(false);
    // With no active mask everything counts as outside, so this mode shows the whole sprite and
    // VisibleInsideMask shows none of it.
    sprite->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    EXPECT_TRUE(leftShown());
    sprite->setMaskInteraction(MaskInteraction::VisibleInsideMask);
    EXPECT_FALSE(leftShown());
    EXPECT_FALSE(rightShown());
    // The interaction is still VisibleInsideMask, so the left half returns as soon as the mask is
    // active.
    mask->object()->setActive(true);
    EXPECT_TRUE(leftShown());
}

TEST_F(MaskTest, MasksAddUpWhenSeveralApply) {
    SceneObject* second = scene->create("Cut2");
    // The second mask covers x 20..29, and together the two cover the whole sprite. If only one of
    // them counted, one half would stay red.
    second->setLocalPosition(Vec2{0.5f, 0});
    second->add<SpriteMask>()->setSprite(centredSprite(solidImage(10, 10, {255, 255, 255, 255})));
    sprite->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    EXPECT_FALSE(leftShown());
    EXPECT_FALSE(rightShown());
}

TEST_F(MaskTest, ALayerRangeLimitsWhatTheMaskCuts) {
    SpriteRenderer* hair = addSprite("Hair", solidImage(20, 10, kRed), {0, -1}, "Hair");  // y 25..34
    hair->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    sprite->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    // Three times the height makes 30 pixels around y 20, so one mask reaches both the skirt and
    // the hair below it.
    mask->object()->setLocalScale({1, 3, 1});  // covers y 5..34 on the left

    struct Case {
        const char* what;
        void (*range)(SpriteMask&);
        bool skirtCut, hairCut;
    };
    const Case cases[] = {
        {"no range: every layer", [](SpriteMask& m) { m.clearRange(); }, true, true},
        {"hair only, by name", [](SpriteMask& m) { m.setLayerRange("Hair", "Hair"); }, false, true},
        {"tops up to UI, by index", [](SpriteMask& m) { m.setLayerRange(3, 5); }, true, true},
        {"below tops", [](SpriteMask& m) { m.setLayerRange("Background", "Default"); }, false, false},
        {"orders above the skirt's 0 on tops",
         [](SpriteMask& m) {
             m.setLayerRange("Tops", "Hair");
             // The orders pair with the layers, so the range runs from Tops 1 to Hair 0, and 1
             // before 0 is valid. The skirt at Tops 0 lies just below the start; the hair at Hair
             // 0 is the end itself and is still cut.
             m.setOrderRange(1, 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the layer and order limits of the case before, since a case may set only some of
        // them.
        mask->clearRange();
        c.range(*mask);
        // The skirt ends at y 24 and the hair starts at y 25, so each of these pixels belongs to
        // one sprite only.
        EXPECT_EQ(pixelAt(14, 20) != kRed, c.skirtCut);
        EXPECT_EQ(pixelAt(14, 30) != kRed, c.hairCut);
        EXPECT_EQ(pixelAt(25, 30), kRed);  // the hair's right half is outside the mask anyway
    }
}
