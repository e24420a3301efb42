#pragma once
// A live scene with an Input system and one canvas, for UI and input tests. The frame is 540x960 and
// the canvas is written for 1080x1920, so the canvas scale is 0.5: an element at reference (x, y)
// from the top-left corner shows at frame pixel (x / 2, y / 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Ui.hpp"

namespace uitest {

using namespace platform;

// Records UI and world pointer callbacks as "<object>.<callback>" into a shared list.
class Recorder : public BehaviourOf<Recorder> {
   public:
    std::vector<std::string>* log = nullptr;
    bool world = false;
    bool drags = true;
    std::vector<Vec2> worldPositions;

    bool wantsUiPointer() const override { return !world; }
    bool wantsUiDrag() const override { return !world && drags; }
    bool wantsWorldPointer() const override { return world; }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerHeld(const PointerEvent& e) override { note("held", e); }
    void onPointerEnter(const PointerEvent&) override { note("enter"); }
    void onPointerExit(const PointerEvent&) override { note("exit"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onBeginDrag(const PointerEvent&) override { note("beginDrag"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onEndDrag(const PointerEvent&) override { note("endDrag"); }
    void onDrop(const PointerEvent&) override { note("drop"); }
    void onSelect() override { note("select"); }
    void onDeselect() override { note("deselect"); }

   private:
    void note(const char* what, const PointerEvent& e) {
        worldPositions.push_back(e.world);
        note(what);
    }
    void note(const char* what) {
        if (log) log->push_back(object()->name() + "." + what);
    }
};

struct UiFixture : ::testing::Test {
    Engine engine;
    Input input;
    Scene* scene = nullptr;
    SceneObject* canvas = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        engine.scenes().addToBuild("ui", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        engine.addSystem(&input);
        input.setFrameSize(540, 960);
        canvas = scene->create("Canvas");
        canvas->add<Canvas>()->setReferenceResolution({1080, 1920});
        canvas->add<RectTransform>();
    }
    void TearDown() override { engine.removeSystem(&input); }

    // An element at reference pixels (x, y) from its parent's top-left corner, w x h, with an image.
    SceneObject* box(const std::string& name, float x, float y, float w, float h,
                     SceneObject* parent = nullptr) {
        SceneObject* o = scene->create(name, parent ? parent : canvas);
        auto* rect = o->add<RectTransform>();
        rect->setAnchors({0, 1}, {0, 1});
        rect->setPivot({0, 1});
        rect->setAnchoredPosition({x, -y});  // from the parent's top-left corner
        rect->setSizeDelta({w, h});
        o->add<UiImage>();
        return o;
    }
    Button* button(const std::string& name, float x, float y, float w, float h, int* clicks,
                   SceneObject* parent = nullptr) {
        SceneObject* o = box(name, x, y, w, h, parent);
        auto* b = o->add<Button>();
        if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
    Recorder* record(SceneObject* o) {
        auto* r = o->add<Recorder>();
        r->log = &calls;
        return r;
    }
    static Vec2 centre(SceneObject* o) {
        const Rect r = o->get<RectTransform>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void tap(Vec2 at) {
        input.pointerDown(0, at);
        engine.frame();
        input.pointerUp(0, at);
        engine.frame();
    }
};

}  // namespace uitest
