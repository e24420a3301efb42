#pragma once
// DragandDrop: the drag behaviour that wardrobe items carry. A press brings the item to the front
// of the stage list, it follows the pointer while held (the delete bar shows), and the release
// either removes it (over the delete bar) or keeps it, snapping it home when the magnet is on; a
// release that moved it or changed its drawing order ends with the registry's bookkeeping; one
// switched off while held is let go without a release. The wardrobe button and the registry also
// read and write its fields (home, snap switches, sleeves).
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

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
    bool restacked_ = false;  // the last press changed how the worn items stack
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

    // The home position is the place the item had before its first frame, unless the button that
    // made it gave it one (HomeIsHere).
    void start() override;
    // Takes the place it stands now as its home: a button calls it where the template puts the item,
    // before a load or a restore moves it to where it was dropped.
    void HomeIsHere();
    void update() override;
    double updateDueIn() const override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    void onDisable() override;
    bool wantsWorldPointer() const override { return true; }
    void ResetItemPosition();
    void references(platform::RefVisitor& v) override;

   private:
    void bringToFront();
    void remove();
    void keep();
    bool movementTest();
    bool homeGiven_ = false;
};

}  // namespace game
