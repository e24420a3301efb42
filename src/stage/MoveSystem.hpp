#pragma once
// MoveSystem: the older drag behaviour of items from the older item buttons. It drags like
// DragandDrop, but its item is removed when dropped low on the screen (below a fifth of the view)
// rather than over the delete bar, the wardrobe panel slides away while it is carried, and its
// removal does less: no sound, no colour reset, no count on a wardrobe button.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

class MoveSystem : public platform::BehaviourOf<MoveSystem> {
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
    bool SnaptoPlace = false;
    bool ThisIsFlippable = false;
    bool ThisisFlipped = false;
    bool Thishaslongsleeves = false;
    platform::SceneObject* LeftForearmMask = nullptr;
    platform::SceneObject* RightForearmMask = nullptr;
    bool ResetThisPosition = false;

    void awake() override;
    void start() override;
    void update() override;
    double updateDueIn() const override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    void onDisable() override;
    bool wantsWorldPointer() const override { return true; }
    void ResetItemPosition();
    void references(platform::RefVisitor& v) override;

   private:
    bool overTheBin() const;
    void remove();
    void keep();
    bool movementTest();
};

}  // namespace game
