/*
 * Checks how a Camera converts between world, viewport and screen positions, which camera counts
 * as the main one, and how a camera draws into an image of its own. CameraFixture loads an empty
 * scene with one camera whose target image fixes the view, so the conversions can be compared with
 * numbers worked out by hand. The last test uses the shared render scene instead, because it needs
 * a window picture beside the target image.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

// Screen positions are in pixels and run up to 960, where float rounding is larger, so those calls
// pass a wider tolerance of 1e-2.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A 540x960 view, 5 units half-height, centred on (3, -1): 96 pixels per unit, 2.8125 units half-width.
struct CameraFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    void SetUp() override {
        // loadNow(0) loads by index, so the scene has to be registered first.
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        SceneObject* eye = scene->create("Eye");
        eye->setLocalPosition(Vec2{3, -1});
        camera = eye->add<Camera>();
        camera->setOrthographicSize(5);
        camera->setTargetImage(std::make_shared<Image>(540, 960));
    }
};

}  // namespace

TEST_F(CameraFixture, ScreenAndViewportCornersAreTheViewsCorners) {
    // 5 x 540 / 960 = 2.8125, so the view runs from x = 0.1875 to 5.8125 and from y = -6 to 4.
    const float halfWidth = 5 * 540.f / 960.f;
    struct Case {
        const char* what;
        Vec2 viewport, screen, world;
    };
    // Viewport y grows upwards and screen y grows downwards, so viewport (0, 0) is screen (0,
    // 960).
    const Case cases[] = {
        {"bottom-left", {0, 0}, {0, 960}, {3 - halfWidth, -6}},
        {"top-right", {1, 1}, {540, 0}, {3 + halfWidth, 4}},
        {"top-left", {0, 1}, {0, 0}, {3 - halfWidth, 4}},
        {"centre", {0.5f, 0.5f}, {270, 480}, {3, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(camera->viewportToWorld(c.viewport), c.world);
        expectNear(camera->worldToViewport(c.world), c.viewport);
        expectNear(camera->worldToScreen(c.world), c.screen, 1e-2f);
        expectNear(camera->screenToWorld(c.screen), c.world);
    }
}

TEST_F(CameraFixture, ConversionsRoundTrip) {
    // The point (-12, 40) lies far outside the view, so a conversion that clamped to the view
    // would fail here.
    const Vec2 points[] = {{0, 0}, {3.3f, -0.7f}, {-12, 40}, {1e-3f, 2.5f}};
    for (Vec2 p : points) {
        expectNear(camera->screenToWorld(camera->worldToScreen(p)), p);
        expectNear(camera->viewportToWorld(camera->worldToViewport(p)), p);
        expectNear(camera->worldToScreen(p),
                   camera->worldToScreen(camera->viewportToWorld(camera->worldToViewport(p))), 1e-2f);
    }
    // One world unit up is 96 pixels up the screen.
    expectNear(camera->worldToScreen({3, 0}) - camera->worldToScreen({3, -1}), {0, -96}, 1e-2f);
}

// The steps build on each other: the flag wins over the tag, and switching off the flagged camera
// brings the tagged one back.
TEST_F(CameraFixture, MainIsTheFlaggedOrTaggedEnabledCameraWithoutATarget) {
    EXPECT_EQ(Camera::main(engine), nullptr);  // the fixture's camera renders into an image
    Camera* tagged = scene->create("Tagged")->add<Camera>();
    tagged->object()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(engine), tagged);
    Camera* flagged = scene->create("Flagged")->add<Camera>();
    flagged->setMain(true);
    EXPECT_EQ(Camera::main(engine), flagged);
    flagged->setEnabled(false);
    EXPECT_EQ(Camera::main(engine), tagged);
    tagged->object()->setActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

struct TargetRender : RenderTestScene {};

TEST_F(TargetRender, ACameraDrawsItsCulledLayersIntoItsOwnImage) {
    addSprite("Body", solidImage(10, 10, kRed), {0, 0}, "Body");
    addSprite("Hair", solidImage(4, 4, kBlue), {5, 0}, "Hair");

    SceneObject* eye = scene->create("Portrait Camera");
    eye->setLocalPosition(Vec2{5, 0});
    auto* portrait = eye->add<Camera>();
    portrait->setOrthographicSize(0.5f);  // 1x1 world unit on a 20x20 image: 20 pixels per unit
    portrait->setBackgroundColor({0, 0, 0, 0});
    auto target = std::make_shared<Image>(20, 20);
    portrait->setTargetImage(target);
    portrait->setCullingLayers({"Hair"});
    // Half a unit to each side of y = 0.4 puts it on rows -8 to 12 of the target, so it covers
    // pixel (10, 2), while the hair covers only rows 6 to 14.
    addSprite("Body2", solidImage(10, 10, kRed), {5, 0.4f}, "Body");  // behind the hair, culled

    ASSERT_TRUE(portrait->renderToTarget());
    EXPECT_EQ(target->pixel(10, 10), kBlue);  // the 4x4 hair is 8x8 here, centred
    EXPECT_EQ(target->pixel(10, 2).a, 0);     // Body2 would show here without the culling list
    EXPECT_EQ(target->pixel(1, 10).a, 0);     // transparent background
    EXPECT_EQ(Camera::main(engine), camera);  // the portrait camera is not the main one
    EXPECT_EQ(pixelAt(20, 20), kRed);         // the window still shows the main camera's view

    // An empty list means that no layer is left out.
    portrait->setCullingLayers({});
    portrait->renderToTarget();
    EXPECT_EQ(target->pixel(10, 2), kRed);
}
