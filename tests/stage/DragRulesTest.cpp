// What a press and a release of a dragged item do to the stage list and the girl, on a bare
// registry with a few items.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragRules.hpp"

using namespace platform;

namespace {

struct DragRules : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    game::ActiveItems* registry = nullptr;

    void SetUp() override {
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        registry = scene->create("ScriptHolder")->add<game::ActiveItems>();
    }
    SceneObject* item(const std::string& name) {
        SceneObject* o = scene->create(name);
        o->add<SpriteRenderer>();
        return o;
    }
    std::vector<std::pair<std::string, int>> stage() const {
        std::vector<std::pair<std::string, int>> out;
        for (SceneObject* o : registry->PlayerSelectedActiveItem)
            out.emplace_back(o->name(), o->get<SpriteRenderer>()->sortingOrder());
        return out;
    }
};

using Stage = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST_F(DragRules, APressRenumbersAndBringsTheItemToTheFrontEvenFromTheHead) {
    SceneObject *a = item("A"), *b = item("B"), *c = item("C"), *d = item("D");
    registry->PlayerSelectedActiveItem = {a, b, c};
    EXPECT_TRUE(game::pressToFront(*registry, c)) << "the stack changed";
    EXPECT_EQ(stage(), (Stage{{"C", 3}, {"A", 2}, {"B", 1}}));

    registry->PlayerSelectedActiveItem = {a, b, c};
    EXPECT_TRUE(game::pressToFront(*registry, a));
    EXPECT_EQ(stage(), (Stage{{"A", 3}, {"B", 1}, {"C", 0}}));
    EXPECT_FALSE(game::pressToFront(*registry, a)) << "new numbers, the same stack";
    EXPECT_EQ(stage(), (Stage{{"A", 3}, {"B", 1}, {"C", 0}}));

    registry->PlayerSelectedActiveItem = {a, b, c};
    game::pressToFront(*registry, d);
    EXPECT_EQ(stage(), (Stage{{"D", 4}, {"A", 2}, {"B", 1}, {"C", 0}}));

    registry->PlayerSelectedActiveItem = {};
    game::pressToFront(*registry, b);
    EXPECT_EQ(stage(), (Stage{{"B", 1}}));

    b->setActive(false);
    c->setActive(false);
    registry->PlayerSelectedActiveItem = {a, b, c, d};
    game::pressToFront(*registry, d);
    EXPECT_EQ(stage(), (Stage{{"D", 2}, {"A", 1}})) << "both switched-off neighbours leave at once";
}

TEST_F(DragRules, AReleaseIsRecordedOnlyWhenTheItemMovedOrTheStackChanged) {
    SceneObject* a = item("A");
    registry->PlayerSelectedActiveItem = {a};
    Vec3 lastPos = a->position();
    int lastOrder = 1;
    a->get<SpriteRenderer>()->setSortingOrder(1);
    registry->ThereHasBeenMovement = false;
    EXPECT_FALSE(game::recordIfChanged(registry, a, lastPos, lastOrder, 0, 0, false))
        << "pressed at the front again and let go in place";
    EXPECT_FALSE(registry->ThereHasBeenMovement);
    EXPECT_TRUE(game::recordIfChanged(registry, a, lastPos, lastOrder, 0, 0, true))
        << "brought in front of the others, its own number the same, and let go in place";
    EXPECT_FALSE(registry->ThereHasBeenMovement) << "a restack is no movement";

    a->setLocalPosition(Vec3{0.25f, 0, 0});
    EXPECT_TRUE(game::recordIfChanged(registry, a, lastPos, lastOrder, 0, 0, false));
    EXPECT_TRUE(registry->ThereHasBeenMovement);
    EXPECT_EQ(lastPos, (Vec3{0.25f, 0, 0})) << "the place that counts next time";
}

TEST_F(DragRules, RemovingAPoseItemGivesTheArmsBackAndTheDefaultPose) {
    SceneObject* left = item("ArmLeft");
    SceneObject* right = item("ArmRight");
    SceneObject* pose = item("Bouquet");
    left->setActive(false);
    right->setActive(false);
    registry->ArmLeft = left;
    registry->ArmRight = right;
    registry->CustomNoHands = {pose};
    registry->CustomPoseButNoHandsLeft = true;
    registry->CustomArmLeft = true;
    registry->SelectedPose = 3;
    game::releasePoseAndLegs(*registry, pose);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_EQ(registry->SelectedPose, 0);
    EXPECT_TRUE(registry->CustomNoHands.empty());
    EXPECT_FALSE(registry->CustomPoseButNoHandsLeft);
    EXPECT_FALSE(registry->CustomArmLeft);
}
