#pragma once
// PanelSideOpener: slides the side panel with the edit buttons in and out (its animator's flag
// "Open") and folds the colour palette in and out (its flag "ClosePalette", true: folded away).
#include "platform/core/Behaviour.hpp"

namespace platform {
class Animator;
}

namespace game {

class PanelSideOpener : public platform::BehaviourOf<PanelSideOpener> {
   public:
    platform::SceneObject *SidePanel = nullptr, *ColourPalette = nullptr, *ColourCanvas = nullptr;

    void OpenSidePanel() { setSidePanel(true); }
    void CloseSidePanel() { setSidePanel(false); }
    // The side panel's handle: in when it is out, out when it is in.
    void ToggleSidePanel();
    void OpenCloseColourPalette();
    void CloseColourPalette();

    bool sidePanelOpen() const;
    bool paletteClosed() const;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void setSidePanel(bool open);
    // Shows the palette and its canvas and returns its animator, or null without one.
    platform::Animator* showPalette();
};

}  // namespace game
