#pragma once
// EscapeKey: on the stage's "ScriptHolder" and on the start screen's "BackKey". The Escape key
// (a phone's back button) closes what lies on top, as a touch beside it or its close button would:
// the uppermost overlay that shows (one with a backdrop, such as the settings or a picture shown
// full screen, or one with a close button, see EscapeCloses), else the picture mode, which brings
// the wardrobe back. On the bare stage it asks whether to leave the game (LeaveCard), so one stray
// press never ends a dressing session; with no LeaveCard (the start screen's) it does nothing there.
// While a text field is being edited the key belongs to the field.
#include "platform/core/Behaviour.hpp"

namespace game {

class EscapeKey : public platform::BehaviourOf<EscapeKey> {
   public:
    platform::SceneObject* LeaveCard = nullptr;

    void update() override;
    // Closes the top overlay; false when nothing was open.
    bool CloseTopOverlay();
    // What the key does when nothing edits text: closes the top overlay, or asks to leave.
    void Back();
    void references(platform::RefVisitor& v) override { v.ref("LeaveCard", LeaveCard); }
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    // The field hears the key first and stops editing at it: the press was its own.
    bool wasEditing_ = false;
};

}  // namespace game
