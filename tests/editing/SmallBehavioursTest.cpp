// Small behaviours items carry: the glide to a target, the sprite kept just above its parent, and
// the child pictures hidden but for one.
#include <gtest/gtest.h>

#include "editing/BASEScript.hpp"
#include "editing/ClickFace.hpp"
#include "editing/HideChildSprites.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/sortingLayerTopScript.hpp"

using namespace platform;

namespace {

struct Small : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
    }
};

}  // namespace

TEST_F(Small, AGlideEndsExactlyWhereTheTargetStoodWhenItBegan) {
    SceneObject* base = scene->create("Base");
    SceneObject* target = scene->create("Target");
    target->setLocalPosition(Vec3{3, -1, 0});
    auto* glide = base->add<game::BASEScript>();
    glide->target = target;
    glide->moveDuration = 0.5f;
    glide->MoveBase();
    for (int i = 0; i < 15; ++i) engine.frame();  // a quarter of a second in
    EXPECT_NEAR(base->position().x, 1.5f, 0.06f);
    target->setLocalPosition(Vec3{-5, 5, 0});  // moving the target now changes nothing
    for (int i = 0; i < 30; ++i) engine.frame();
    EXPECT_EQ(base->position(), (Vec3{3, -1, 0}));
}

TEST_F(Small, ATopSpriteTakesItsParentsOrderPlusOneEachTimeItShows) {
    SceneObject* item = scene->create("Item");
    item->add<SpriteRenderer>()->setSortingOrder(4);
    SceneObject* top = scene->create("Top", item);
    auto* topSprite = top->add<SpriteRenderer>();
    top->add<game::sortingLayerTopScript>();
    EXPECT_EQ(topSprite->sortingOrder(), 5);
    top->setActive(false);
    item->get<SpriteRenderer>()->setSortingOrder(9);
    top->setActive(true);
    EXPECT_EQ(topSprite->sortingOrder(), 10);
}

TEST_F(Small, ChildPicturesAreHiddenExceptThoseOfTheChosenChild) {
    Scene cold("cold");
    SceneObject* root = cold.create("Sheet");
    SceneObject* shown = cold.create("Shown", root);
    SceneObject* hidden = cold.create("Hidden", root);
    auto* shownPicture = cold.create("A", shown)->add<SpriteRenderer>();
    auto* hiddenPicture = cold.create("B", hidden)->add<SpriteRenderer>();
    root->add<game::HideChildSprites>()->Spritetoshow = shown;
    cold.activate();
    EXPECT_FALSE(shownPicture->enabled());
    EXPECT_FALSE(hiddenPicture->enabled());
    cold.runStarts();
    EXPECT_TRUE(shownPicture->enabled());
    EXPECT_FALSE(hiddenPicture->enabled());
}

TEST_F(Small, ReleasingTheFaceAlwaysGivesItsFeaturesBack) {
    SceneObject* eyes = scene->create("EyeCategory");
    SceneObject* mouths = scene->create("MouthCategory");
    auto* eye = scene->create("Eye", eyes)->add<SpriteRenderer>();
    auto* mouth = scene->create("Mouth", mouths)->add<SpriteRenderer>();
    SceneObject* pressed = scene->create("FacePressed");
    auto* face = scene->create("Head")->add<game::ClickFace>();
    face->EyesCategory = eyes;
    face->MouthCategory = mouths;
    face->facetoshow = pressed;
    // A press with no button going down in this frame still hides the features under the mask...
    face->onPointerDown(PointerEvent{});
    EXPECT_EQ(eye->maskInteraction(), MaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(mouth->maskInteraction(), MaskInteraction::VisibleOutsideMask);
    // ...and the release brings them back and hides the pressed face, whatever the press showed.
    face->onPointerUp(PointerEvent{});
    EXPECT_EQ(eye->maskInteraction(), MaskInteraction::None);
    EXPECT_EQ(mouth->maskInteraction(), MaskInteraction::None);
    EXPECT_FALSE(pressed->activeSelf());
}
