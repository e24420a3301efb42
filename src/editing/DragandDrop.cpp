#include "editing/DragandDrop.hpp"

#include "platform/SceneObject.hpp"

namespace game {

void DragandDrop::start() { resetPosition = object()->localPosition(); }

void DragandDrop::ResetItemPosition() {
    object()->setLocalPosition(resetPosition);
    object()->setLocalScale(platform::Vec3{1, 1, 1});
}

void DragandDrop::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedBTN", attachedBTN);
    v.ref("LeftForearmMask", LeftForearmMask);
    v.ref("RightForearmMask", RightForearmMask);
    v.ref("NewArmLeft", NewArmLeft);
    v.ref("NewArmRight", NewArmRight);
    v.value("moving", moving);
    v.value("lastsortingorder", lastsortingorder);
    v.value("sortthreshhold", sortthreshhold);
    v.value("SnaptoPlace", SnaptoPlace);
    v.value("AccessoryDontSnap", AccessoryDontSnap);
    v.value("BagOrPetDontSnap", BagOrPetDontSnap);
    v.value("ThisIsFlippable", ThisIsFlippable);
    v.value("ThisisFlipped", ThisisFlipped);
    v.value("Thisdisablesleftarm", Thisdisablesleftarm);
    v.value("Thisdisablesrightarm", Thisdisablesrightarm);
    v.value("Thishaslongsleeves", Thishaslongsleeves);
}

}  // namespace game
