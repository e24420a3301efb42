#pragma once
// Btn_DeleteDrag: the delete bar's pointer watch. While an item is carried over the bar it darkens
// and deleteYes is set, so the item's release removes it.
#include "platform/core/Behaviour.hpp"

namespace game {

class Btn_DeleteDrag : public platform::BehaviourOf<Btn_DeleteDrag> {
   public:
    bool deleteYes = false;

    void onPointerEnter(const platform::PointerEvent&) override;
    void onPointerExit(const platform::PointerEvent&) override;
    bool wantsUiPointer() const override { return true; }
    void references(platform::RefVisitor& v) override { v.value("deleteYes", deleteYes); }
};

// The two tints of the delete bar: waiting, and with an item over it.
void tintDeleteBar(platform::SceneObject* bar, bool over);

}  // namespace game
