#pragma once
// The older item buttons, which the wardrobe still carries beside BTN_Instantiate. None of them
// takes its item off again; each keeps the stage list in layer order and ends with the registry's
// bookkeeping.
//
// BTNItem shows its item in place (a scene object of its category, never copied), hides the rest
// of the category, and applies its own sleeve and leg rules. BTNAccessories shows its item in place
// and brings it to the front, hiding nothing. BTN_InstantiateACC makes one more copy of its
// template on each press, up to a limit, all named alike.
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

class BTNAccessories : public platform::BehaviourOf<BTNAccessories> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;
    bool Flippable = false;
    platform::Sprite sprite;

    void start() override;
    void ClickedOnItem();
    void TurnItemOn();
    void TurnItemOff();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

class BTN_InstantiateACC : public platform::BehaviourOf<BTN_InstantiateACC> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;  // the template
    platform::SceneObject* parent = nullptr;
    int MaxTimesToInstantiate = 0;
    int InstantiateCount = 0;
    bool Flippable = false;
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr;

    void start() override;
    void TurnItemOn();
    // Hides the template and destroys it; the button does nothing afterwards.
    void TurnItemOff();
    void CheckCustomArms();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
