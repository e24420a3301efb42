#pragma once
// BTNHair: the button of a piece that is worn one per category: the four hair layers, eyes,
// eyebrows and mouth. A press puts its piece on in place of the worn one (or only brings the worn
// one to the front), keeps the eye cover, the current hair pieces, their length classes and the
// second hair colour up to date, restacks the stage list and ends with the bookkeeping. Eye buttons
// also show the eye's back part.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;

class BTNHair : public platform::BehaviourOf<BTNHair> {
   public:
    platform::SceneObject* attachedClothingItem = nullptr;
    platform::SceneObject* attachedSecondItem = nullptr;
    platform::SceneObject* attachedClothingItemClone = nullptr;
    platform::SceneObject* attachedSecondItemClone = nullptr;
    platform::SceneObject* CategoryParent = nullptr;
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    bool CoverEyes = false;
    bool AttachedIsBoyCutHair = false, AttachedIsShortHair = false, AttachedIsMediumHair = false,
         AttachedIsLongHair = false, AttachedIsSuperLongHair = false;
    bool alreadybeenremovedfromlist = false;
    bool turneveryclickupdateoff = false;
    platform::Sprite sprite;

    void start() override;
    void ClickedOnItem();
    void TurnItemOn();
    void TurnItemOff();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::SceneObject* copyUnder(platform::SceneObject* templ, platform::SceneObject* holder);
    void recordCurrentHair(ActiveItems& r);
    void copyLengthFlags();
    void followSecondColour(ActiveItems& r);
    void bringToFront(ActiveItems& r);
    void showSecondPiece(ActiveItems& r);
};

}  // namespace game
