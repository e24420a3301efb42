#pragma once
// AddToList: the registration behaviour of items that are not dragged. The wardrobe button wires
// its two fields; a press on the item brings it to the front of the stage list, which is recorded
// as an undo state when it was not at the front already.
#include "platform/core/Behaviour.hpp"

namespace game {

class AddToList : public platform::BehaviourOf<AddToList> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* attachedBTN = nullptr;

    void onPointerDown(const platform::PointerEvent& e) override;
    bool wantsWorldPointer() const override { return true; }
    void references(platform::RefVisitor& v) override {
        v.ref("ScriptHolder", ScriptHolder);
        v.ref("attachedBTN", attachedBTN);
    }
};

}  // namespace game
