#pragma once
// BTN_Instantiate: the wardrobe button of most items. A tap puts its item on the girl (making the
// instance from the template on the first tap, showing it again later) or takes it off again;
// accessory buttons add one more numbered copy on each tap, up to a limit. Putting an item on
// takes off the rest of its category, sets the girl's pose, arms, sleeves and legs, hands the
// garment to its colour list, restacks the stage list and ends with the registry's bookkeeping.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;

class BTN_Instantiate : public platform::BehaviourOf<BTN_Instantiate> {
   public:
    platform::SceneObject* attachedClothingItem = nullptr;       // T, the template
    platform::SceneObject* attachedClothingItemClone = nullptr;  // X, the instance made last
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* CategoryParent = nullptr;  // K
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr, *NewArmLeft = nullptr,
                          *NewArmRight = nullptr;
    bool ThishasPosenumber = false;
    int PoseNumber = 0;
    bool HideBaseLegs = false;
    // The item hides her legs under it as a legs-replacing one does, but shoes, socks and bottoms
    // are worn with it: none takes the other off.
    bool CoversBaseLegs = false;
    bool ThisHasCustomPoseButNoHandsLeft = false, ThisHasCustomPoseButNoHandsRight = false,
         ThisHasCustomPoseAndHandsLeft = false, ThisHasCustomPoseAndHandsRight = false;
    bool Longsleeves = false;
    bool Flippable = false;
    bool ThishasExtraColours = false;
    bool ExtraShirtColour = false, ExtraJacketColour = false, ExtraDressColour = false,
         ExtraBottomColour = false;
    platform::SceneObject* attachedColourChoices = nullptr;
    platform::SceneObject* attachedButtonToTurnOn = nullptr;
    bool ThisisAnAccessory = false;
    int MaxTimesToInstantiate = 0;
    int InstantiateCount = 0;
    int UniqueACNumber = 0;
    bool ThisisBagOrPetDontSnap = false;
    bool This_is_Hair = false;
    platform::Sprite sprite;
    bool Dontaddtolist = false;

    void start() override;
    void TurnItemOn();
    void TurnACCon();
    // The take-off choice of the colour bubble: what a second tap keeps on (a garment with colours,
    // a pose item) comes off exactly as a take-off tap takes other items off.
    void TakeOff();
    void TurnItemOff();
    void TurnHairOn();
    void ThisHasExtraColours();
    // The arm and sleeve rules.
    void DoesThisHaveCustomArms();
    void CheckSetArms();
    void CheckCustomArms();
    void CheckNoHandSleeve();
    void CheckSleeve();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    bool isPose() const;
    bool detectTakeOff(ActiveItems& registry);
    // The registry's list of the garments its colour choices recolour, or null.
    std::vector<platform::SceneObject*>* colourList(ActiveItems& registry) const;
    void takeOffCategory(ActiveItems& registry);
    void showOrMake(ActiveItems& registry);
    platform::SceneObject* makeCopy(ActiveItems& registry);
    void applyColour(ActiveItems& registry);
    void findForearmMasks();
    void applyLegs(ActiveItems& registry);
    void closeBubble(ActiveItems& registry);
    // Whether she wears this button's item now, shown and in the stage list.
    bool itemWorn(const ActiveItems& registry) const;
    // Set while this button puts on another's companion: that tap records the whole change once.
    bool partOfAnotherTap_ = false;
    // Set while TakeOff() runs the tap: this tap takes the item off whatever kind it is.
    bool takingOff_ = false;
    // Set while a tap runs on a pose item she already wore: the tap offers the way off.
    bool wornBeforeTap_ = false;
};

}  // namespace game
