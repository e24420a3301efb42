#pragma once
// BTNItemWHands: a pose button. A press stores the pose number, swaps the base arms for the pose's
// own arms where it has them, and sets the forearm masks of the long-sleeved garments worn so
// their sleeves fit the arms shown.
#include "platform/core/Behaviour.hpp"

namespace game {

class ActiveItems;

class BTNItemWHands : public platform::BehaviourOf<BTNItemWHands> {
   public:
    int PoseNumber = 0;
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr, *NewArmLeft = nullptr,
                          *NewArmRight = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;

    void start() override;
    void ClickedOnItem();
    void ThisHasCustomArms();
    void CheckCustomArms();
    void ResetArms();
    void ResetMakInteraction();
    void TurnItemOn();
    void TurnItemOff();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void fitSleeves(ActiveItems& r);
};

}  // namespace game
