#pragma once
// ItemSlot: a place a DragDrop element can be dropped on; the element then stands at the slot's
// own place.
#include "platform/core/Behaviour.hpp"

namespace game {

class ItemSlot : public platform::BehaviourOf<ItemSlot> {
   public:
    void onDrop(const platform::PointerEvent& e) override;
    bool wantsUiPointer() const override { return true; }
};

}  // namespace game
