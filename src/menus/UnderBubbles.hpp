#pragma once
// UnderBubbles: opens and closes the colour bubble, the pop-up beside the girl with the colour
// choices of the garment just put on. Opening fades the choices in and only then lets them take
// touches; closing hides them at once while the fade-out finishes unseen.
#include "platform/core/Behaviour.hpp"
#include "stage/ColourBubble.hpp"

namespace game {

class UnderBubbles : public platform::BehaviourOf<UnderBubbles>, public ColourBubble {
   public:
    platform::SceneObject* Panel = nullptr;         // carries the "isOpen" animation flag
    platform::SceneObject* ThingToFade = nullptr;   // the choices shown, a UI group
    platform::SceneObject* ScriptHolder = nullptr;  // the registry, whose FadeCanvasUB fades the group
    float speed = 1;

    void TurnchildImageOn();
    void TurnchildImageOff();
    // The wardrobe buttons' asks: these choices in the bubble, or the bubble closed.
    void offerColours(platform::SceneObject* choices) override {
        ThingToFade = choices;
        TurnchildImageOn();
    }
    void closeColours() override { TurnchildImageOff(); }
    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Routine FadeThenShowButtons(platform::SceneObject* group);
};

}  // namespace game
