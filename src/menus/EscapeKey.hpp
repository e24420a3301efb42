#pragma once
// EscapeKey: on "ScriptHolder". The Escape key (a phone's back button) closes what lies on top, as
// a touch beside it would: the uppermost overlay with a backdrop (the settings, a picture shown
// full screen), else the picture mode, which brings the wardrobe back. While a text field is being
// edited the key belongs to the field.
#include "platform/core/Behaviour.hpp"

namespace game {

class EscapeKey : public platform::BehaviourOf<EscapeKey> {
   public:
    void update() override;
    // Closes the top overlay; false when nothing was open.
    bool CloseTopOverlay();
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
