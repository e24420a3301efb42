#pragma once
// UnderBubbles: opens and closes the colour bubble, the pop-up beside the girl with the colour
// choices of the garment just put on. Opening fades the choices in and only then lets them take
// touches; closing hides them at once while the fade-out finishes unseen. Each card of choices
// carries a take-off button for the garment they colour, and one card holds that button alone for
// a pose item tapped again: what a second tap keeps on comes off here.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "stage/ColourBubble.hpp"

namespace game {

class UnderBubbles : public platform::BehaviourOf<UnderBubbles>, public ColourBubble {
   public:
    platform::SceneObject* Panel = nullptr;              // carries the "isOpen" animation flag
    platform::SceneObject* ThingToFade = nullptr;        // the choices shown, a UI group
    platform::SceneObject* ScriptHolder = nullptr;       // the registry, whose FadeCanvasUB fades the group
    platform::SceneObject* TakeOffOnly = nullptr;        // the card with the take-off button alone
    std::vector<platform::SceneObject*> TakeOffChoices;  // every card's take-off button
    platform::SceneObject* OfferedFor = nullptr;         // the wardrobe button whose item they take off
    float speed = 1;

    void TurnchildImageOn();
    void TurnchildImageOff();
    // The take-off button's tap: the item of OfferedFor comes off, and the bubble closes.
    void TakeOffOffered();
    // The wardrobe buttons' asks: these choices in the bubble, the take-off alone, or the bubble closed.
    void offerColours(platform::SceneObject* choices, platform::SceneObject* wornBy) override;
    void offerTakeOff(platform::SceneObject* wornBy) override;
    void closeColours() override { TurnchildImageOff(); }
    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Routine FadeThenShowButtons(platform::SceneObject* group);
};

}  // namespace game
