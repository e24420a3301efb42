// The older drag behaviour drops an item off the girl when it is released low on the view:
// strictly right of the view's left edge and strictly below a fifth of its height.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "stage/MoveSystem.hpp"

using namespace platform;

TEST(MoveSystem, ReleasedLowOnTheViewTheItemComesOffButNotOnTheEdges) {
    struct Case {
        const char* where;
        Vec2 world;  // the view is 10 x 10 units around the origin
        bool removed;
    };
    const Case cases[] = {
        {"low in the middle", {0, -4}, true},
        {"exactly at a fifth of the height", {0, -3}, false},
        {"exactly on the left edge", {-5, -4}, false},
        {"high up", {0, 2}, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.scenes().addToBuild("test", [](Scene&) {});
        Scene* scene = engine.scenes().loadNow(0);
        engine.setScreenSize(100, 100);
        SceneObject* eye = scene->create("MainCamera");
        eye->setTag("MainCamera");
        eye->add<Camera>()->setOrthographicSize(5);
        SceneObject* item = scene->create("Item");
        auto* drag = item->add<game::MoveSystem>();
        item->setLocalPosition(Vec3{c.world.x, c.world.y, 0});
        drag->moving = true;
        drag->onPointerUp(PointerEvent{});
        EXPECT_EQ(!item->activeSelf(), c.removed) << c.where;
        EXPECT_FALSE(drag->moving) << c.where;
    }
}
