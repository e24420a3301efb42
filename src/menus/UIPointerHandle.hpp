#pragma once
// UIPointerHandle: closes the colour bubble when the player touches anything outside it. The
// bubble holds the current selection while it is open; a touch elsewhere takes the selection
// away, and the deselect closes the bubble unless the pointer is over it.
#include "platform/core/Behaviour.hpp"

namespace game {

class UIPointerHandle : public platform::BehaviourOf<UIPointerHandle> {
   public:
    bool mouseIsOver = false;

    void onEnable() override;
    void onPointerEnter(const platform::PointerEvent&) override;
    void onPointerExit(const platform::PointerEvent&) override;
    void onDeselect() override;
    bool wantsUiPointer() const override { return true; }
    void references(platform::RefVisitor& v) override { v.value("mouseIsOver", mouseIsOver); }

   private:
    void select();
};

}  // namespace game
