// The reset on a bare registry: what comes off, what is kept and what starts again.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"

using namespace platform;

TEST(Reset, TakesEverythingOffRestartsCopyCountsAndClearsThePoseFlags) {
    Engine engine;
    engine.scenes().addToBuild("test", [](Scene&) {});
    Scene* scene = engine.scenes().loadNow(0);
    auto* registry = scene->create("ScriptHolder")->add<game::ActiveItems>();
    SceneObject* armParent = scene->create("ArmRightParent");
    SceneObject* arm = scene->create("ArmRight", armParent);
    SceneObject* poseArm = scene->create("BalloonArm", armParent);
    registry->ArmRight = arm;
    arm->setActive(false);

    SceneObject* button = scene->create("StarClipBTN");
    auto* accessories = button->add<game::BTN_Instantiate>();
    accessories->UniqueACNumber = 3;
    accessories->InstantiateCount = 3;
    std::vector<SceneObject*> copies;
    for (int i = 1; i <= 3; ++i) {
        SceneObject* copy = scene->create("StarClip(Clone)ACNumber" + std::to_string(i));
        copy->add<SpriteRenderer>()->setSortingOrder(i);
        copy->add<game::DragandDrop>()->attachedBTN = button;
        copies.push_back(copy);
    }
    SceneObject* balloon = scene->create("Balloon(Clone)");
    balloon->add<SpriteRenderer>();
    registry->PlayerSelectedActiveItem = {copies[2], copies[1], copies[0], balloon};
    registry->CustomHands = {balloon};
    registry->CustomPoseAndHandsRight = true;
    registry->SelectedPose = 2;

    registry->ResetGame();

    for (SceneObject* c : copies) EXPECT_FALSE(c->activeSelf()) << c->name();
    EXPECT_FALSE(balloon->activeSelf());
    EXPECT_EQ(registry->InactiveItemsList, (std::vector<SceneObject*>{balloon}))
        << "only the last one taken off";
    EXPECT_EQ(accessories->UniqueACNumber, 0) << "the next copy is numbered 1 again";
    EXPECT_EQ(accessories->InstantiateCount, 0) << "all three copies may be made again";
    EXPECT_TRUE(arm->activeSelf()) << "her own arm is back";
    EXPECT_FALSE(poseArm->activeSelf());
    EXPECT_TRUE(registry->CustomHands.empty()) << "no pose item is worn, so none cuts a sleeve later";
    EXPECT_FALSE(registry->CustomPoseAndHandsRight);
    EXPECT_EQ(registry->SelectedPose, 0);
    EXPECT_EQ(registry->SelectedColour, 5);
    EXPECT_TRUE(registry->PlayerSelectedActiveItem.empty()) << "no default buttons on this bare stage";
}
