/*
 * Swaps the wardrobe panel for the picture controls and back, with isOn telling Toggle() which way
 * to go. setPanelOpen() uses the first means the panel offers: a PanelOpener, an animator with the
 * ClosePanel parameter, or the object's own active flag.
 */
#include "pictures/PictureMode.hpp"

#include "menus/PanelOpener.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void PictureMode::setPanelOpen(bool open) {
    if (!Panel) return;
    if (auto* opener = Panel->get<PanelOpener>()) {
        if (open)
            opener->OpenThisPanel();
        else
            opener->ClosePanel();
        // The opener is used alone, even when the panel also has an animator.
        return;
    }
    // The parameter means closed, so it gets the inverse: opening sets it to false.
    if (auto* animator = Panel->get<platform::Animator>(); animator && animator->hasParameter("ClosePanel"))
        animator->setBool("ClosePanel", !open);
    else
        Panel->setActive(open);
}

void PictureMode::Enter() {
    setPanelOpen(false);
    if (Controls) Controls->setActive(true);
    isOn = true;
}

void PictureMode::Leave() {
    setPanelOpen(true);
    if (Controls) Controls->setActive(false);
    isOn = false;
}

void PictureMode::references(platform::RefVisitor& v) {
    v.ref("Panel", Panel);
    v.ref("Controls", Controls);
}

platform::InvokeResult PictureMode::invoke(std::string_view operation, std::string_view) {
    if (operation == "Enter")
        Enter();
    else if (operation == "Leave")
        Leave();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
