#pragma once
// PictureMode: the stage ready for a picture. Enter() slides the wardrobe panel away (through its
// animator's "ClosePanel" flag, or by hiding it when it has none) and shows the picture controls
// (the camera, the share button and, behind them, a full-screen button that leaves the mode);
// Leave() brings the panel back and hides the controls. With a PanelOpener as Panel the opener
// moves the panel (and the girl with it).
#include "menus/BackLeaves.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

class PictureMode : public platform::BehaviourOf<PictureMode>, public BackLeaves {
   public:
    platform::SceneObject* Panel = nullptr;
    platform::SceneObject* Controls = nullptr;
    bool isOn = false;

    void Enter();
    void Leave();
    void Toggle() { isOn ? Leave() : Enter(); }
    // The Escape key leaves the picture mode when nothing lies above it.
    bool modeOn() const override { return isOn; }
    void leaveMode() override { Leave(); }

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void setPanelOpen(bool open);
};

}  // namespace game
