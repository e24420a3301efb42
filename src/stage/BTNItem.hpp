#pragma once
// BTNItem: the first of the older item buttons, which the wardrobe still carries beside
// BTN_Instantiate (the others are BTNAccessories and BTN_InstantiateACC). None of them takes its
// item off again; each keeps the stage list in layer order and ends with the registry's
// bookkeeping. BTNItem shows its item in place (a scene object of its category, never copied),
// hides the rest of the category, and applies its own sleeve and leg rules.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;

class BTNItem : public platform::BehaviourOf<BTNItem> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr;
    bool Longsleeves = false;
    bool HideBaseLegs = false;
    bool ThishasExtraColours = false;
    platform::SceneObject* attachedColourChoices = nullptr;
    platform::Sprite sprite;

    void start() override;
    void ClickedOnItem();
    void TurnItemOn();
    void TurnItemOff();
    void SleeveOn();
    void SleeveOff();
    void CheckCustomArms();
    void CheckSleeve();
    void ThisHasExtraColours();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    ActiveItems* registry();
    void findForearmMasks();
};

}  // namespace game
