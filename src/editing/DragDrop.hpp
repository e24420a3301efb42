#pragma once
// DragDrop: a UI element that can be dragged and dropped onto a slot (an ItemSlot), which then
// takes it in at the slot's own place.
#include "platform/core/Behaviour.hpp"

namespace platform {
class Engine;
class RectTransform;
class UiGroup;
}  // namespace platform

namespace game {

class DragDrop : public platform::BehaviourOf<DragDrop> {
   public:
    platform::SceneObject* canvas = nullptr;

    void awake() override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onBeginDrag(const platform::PointerEvent& e) override;
    void onDrag(const platform::PointerEvent& e) override;
    void onEndDrag(const platform::PointerEvent& e) override;
    bool wantsUiPointer() const override { return true; }
    bool wantsUiDrag() const override { return true; }
    void references(platform::RefVisitor& v) override { v.ref("canvas", canvas); }

    // The element being dragged right now in that engine, for the slot it is dropped on.
    static DragDrop* dragged(platform::Engine* engine);

   private:
    platform::RectTransform* rect_ = nullptr;
    platform::UiGroup* group_ = nullptr;
};

}  // namespace game
