#pragma once
// DragandDrop: the drag behaviour that wardrobe items carry. The wardrobe button and the registry
// read and write its fields (home position, snap switches, sleeves and arms); the pointer handling
// that moves the item about the stage builds on these fields.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"

namespace game {

class DragandDrop : public platform::BehaviourOf<DragandDrop> {
public:
    bool moving = false;
    float startPosX = 0, startPosY = 0;
    platform::Vec3 resetPosition;
    platform::Vec3 lastPos;
    int lastsortingorder = 0;
    float threshold = 0;
    int sortthreshhold = 0;
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* attachedBTN = nullptr;
    bool SnaptoPlace = false;
    bool AccessoryDontSnap = false;
    bool BagOrPetDontSnap = false;
    bool ThisIsFlippable = false;
    bool ThisisFlipped = false;
    bool Thisdisablesleftarm = false;
    bool Thisdisablesrightarm = false;
    bool Thishaslongsleeves = false;
    platform::SceneObject* LeftForearmMask = nullptr;
    platform::SceneObject* RightForearmMask = nullptr;
    platform::SceneObject* NewArmLeft = nullptr;
    platform::SceneObject* NewArmRight = nullptr;

    // The home position is the place the item had before its first frame.
    void start() override;
    void ResetItemPosition();
    void references(platform::RefVisitor& v) override;
};

}  // namespace game
