// Two engines in one process keep their own context: what one sets, draws or hears never reaches the
// other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiImage.hpp"

namespace platform {
namespace {

class Presses : public BehaviourOf<Presses> {
   public:
    int count = 0;
    bool wantsUiPointer() const override { return true; }
    void onPointerDown(const PointerEvent&) override { ++count; }
};

// One engine with a live scene, an input system and a full-frame UI element that counts presses.
struct World {
    Engine engine;
    Input input;
    Scene* scene = nullptr;
    Presses* presses = nullptr;
    SceneObject* camera = nullptr;

    World(int width, int height) {
        engine.scenes().addToBuild("world", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        engine.addSystem(&input);
        input.setFrameSize(width, height);
        camera = scene->create("Main Camera");
        camera->setTag("MainCamera");
        camera->add<Camera>()->setOrthographicSize(5);
        SceneObject* canvas = scene->create("Canvas");
        canvas->add<Canvas>()->setReferenceResolution({float(width), float(height)});
        canvas->add<RectTransform>();
        SceneObject* pad = scene->create("Pad", canvas);
        pad->add<RectTransform>()->setAnchors({0, 0}, {1, 1});
        pad->add<UiImage>();
        presses = pad->add<Presses>();
    }
};

TEST(TwoEngines, KeepTheirOwnScreenLayersRevisionsAndInput) {
    World a(100, 200), b(300, 100);

    // Screen size: each camera sees its own engine's frame.
    EXPECT_EQ(Camera::main(a.engine)->pixelWidth(), 100);
    EXPECT_EQ(Camera::main(b.engine)->pixelWidth(), 300);
    EXPECT_FLOAT_EQ(Camera::main(a.engine)->aspect(), 0.5f);
    EXPECT_FLOAT_EQ(Camera::main(b.engine)->aspect(), 3.f);
    EXPECT_EQ(Camera::main(a.engine)->object(), a.camera);

    // Sorting layers: a list set for one engine leaves the other's fresh.
    SortingLayers::of(a.engine).set({"Back", "Front"});
    auto* front = a.scene->create("Sprite")->add<SpriteRenderer>();
    front->setSortingLayer("Front");
    auto* other = b.scene->create("Sprite")->add<SpriteRenderer>();
    other->setSortingLayer("Front");
    EXPECT_EQ(front->sortingLayerIndex(), 2);  // "Default" goes first when left out
    EXPECT_EQ(other->sortingLayerIndex(), 0);  // unknown there: sorts as "Default"
    EXPECT_EQ(SortingLayers::of(b.engine).names(), std::vector<std::string>{"Default"});

    // Visual revision: a change in one engine is no change in the other.
    const auto revisionA = a.engine.visualRevision(), revisionB = b.engine.visualRevision();
    a.camera->setLocalPosition(Vec2{1, 0});
    EXPECT_NE(a.engine.visualRevision(), revisionA);
    EXPECT_EQ(b.engine.visualRevision(), revisionB);

    // Creation order: each engine counts its own objects from one.
    EXPECT_EQ(a.scene->roots().front()->creationIndex(), 1u);
    EXPECT_EQ(b.scene->roots().front()->creationIndex(), 1u);

    // Input: a press queued in one engine reaches only that engine's element.
    a.input.pointerDown(0, {50, 50});
    a.engine.frame();
    b.engine.frame();
    EXPECT_EQ(a.presses->count, 1);
    EXPECT_EQ(b.presses->count, 0);
    EXPECT_EQ(b.input.primaryHeld(), false);
}

}  // namespace
}  // namespace platform
