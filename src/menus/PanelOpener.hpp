#pragma once
// PanelOpener: slides the wardrobe panel away and back. The panel's animator has the flag
// "ClosePanel" (true: closed away), the girl's the flag "isDown" (true while the panel is away,
// when she fills the freed screen); the arrow on the handle turns half a circle at each toggle, and
// the registry's MainPanelClosed follows the panel. Every operation first closes the colour bubble.
// A reference left unset skips only what needs it; without a panel nothing happens at all.
#include "platform/core/Behaviour.hpp"
#include "stage/WardrobePanel.hpp"

namespace platform {
class Animator;
}

namespace game {

class PanelOpener : public platform::BehaviourOf<PanelOpener>, public WardrobePanel {
   public:
    platform::SceneObject *Panel = nullptr, *Girl = nullptr, *ArrowIMG = nullptr, *Bubble = nullptr,
                          *ObjectToHide = nullptr, *ScriptHolder = nullptr;
    bool Panel1Closed = false, AnimationOfOpeningPanelIsDone = false;

    void OpenPanel();  // toggles
    void CloseThisPanel();
    void OpenThisPanel();
    void ClosePanel();  // closes an open panel, leaves a closed one
    void HideDelBTN();
    void TriggerboolClosed() { Panel1Closed = true; }
    void TriggerboolOpen() { Panel1Closed = false; }
    // An older item carried slides the panel away; its release brings it back.
    void slideAway(bool away) override;

    // The panel's "ClosePanel" flag (false without a panel animation).
    bool isClosed() const;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Animator* begin();
    void setGirlDown(bool down);
    bool girlDown() const;
    void turnArrow();
    void setRegistryClosed(bool closed);
};

}  // namespace game
