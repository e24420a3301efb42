/*
 * Works two independent animator flags, one for the side panel and one for the colour palette. No
 * copy of either state is kept here: toggles read the flag from the animator and write back its
 * opposite. Palette operations go through showPalette, which makes the palette visible before its
 * flag is changed.
 */
#include "menus/PanelSideOpener.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

namespace {

constexpr const char* kOpen = "Open";
constexpr const char* kClosePalette = "ClosePalette";

// Null also when the animator lacks the flag, so a flag is not read or written unless it exists.
platform::Animator* animatorWith(platform::SceneObject* o, const char* flag) {
    auto* a = o ? o->get<platform::Animator>() : nullptr;
    return a && a->hasParameter(flag) ? a : nullptr;
}

}  // namespace

void PanelSideOpener::setSidePanel(bool open) {
    if (auto* a = animatorWith(SidePanel, kOpen)) a->setBool(kOpen, open);
}

bool PanelSideOpener::sidePanelOpen() const {
    const platform::Animator* a = animatorWith(SidePanel, kOpen);
    return a && a->getBool(kOpen);
}

// False also when there is no usable animator, so false alone does not prove that the palette is
// out.
bool PanelSideOpener::paletteClosed() const {
    const platform::Animator* a = animatorWith(ColourPalette, kClosePalette);
    return a && a->getBool(kClosePalette);
}

// Without a usable animator the panel reads as closed and the write does nothing.
void PanelSideOpener::ToggleSidePanel() { setSidePanel(!sidePanelOpen()); }

platform::Animator* PanelSideOpener::showPalette() {
    auto* a = animatorWith(ColourPalette, kClosePalette);
    // Leaves before anything is switched on, so a palette that cannot be folded is not shown by
    // this call.
    if (!a) return nullptr;
    if (ColourCanvas) ColourCanvas->setActive(true);
    ColourPalette->setActive(true);
    return a;
}

void PanelSideOpener::OpenCloseColourPalette() {
    if (auto* a = showPalette()) a->setBool(kClosePalette, !a->getBool(kClosePalette));
}

void PanelSideOpener::CloseColourPalette() {
    // Sets the flag outright, so repeating it keeps the palette folded. The palette's objects are
    // left active; folding is the animation's work.
    if (auto* a = showPalette()) a->setBool(kClosePalette, true);
}

void PanelSideOpener::references(platform::RefVisitor& v) {
    v.ref("SidePanel", SidePanel);
    v.ref("ColourPalette", ColourPalette);
    v.ref("ColourCanvas", ColourCanvas);
}

platform::InvokeResult PanelSideOpener::invoke(std::string_view operation, std::string_view) {
    if (operation == "OpenSidePanel")
        OpenSidePanel();
    else if (operation == "CloseSidePanel")
        CloseSidePanel();
    else if (operation == "ToggleSidePanel")
        ToggleSidePanel();
    else if (operation == "OpenCloseColourPalette")
        OpenCloseColourPalette();
    else if (operation == "CloseColourPalette")
        CloseColourPalette();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
