/*
 * Keeps four things in step whenever the wardrobe opens or closes: the panel's flag, the girl's
 * flag, the arrow's angle and the registry's MainPanelClosed. The panel's flag leads: the opening
 * and closing operations reach it through begin() and stop when that yields no animator.
 * OpenPanel() flips the state, while CloseThisPanel() and OpenThisPanel() force one and give the
 * same result when repeated. slideAway() stands apart and moves the panel alone.
 */
#include "menus/PanelOpener.hpp"

#include <cmath>

#include "menus/UnderBubbles.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

namespace {

constexpr const char* kClosePanel = "ClosePanel";
constexpr const char* kIsDown = "isDown";

platform::Animator* animatorWith(platform::SceneObject* o, const char* flag) {
    // An animator without the flag counts as none, so callers never read or set a parameter it
    // does not have.
    auto* a = o ? o->get<platform::Animator>() : nullptr;
    return a && a->hasParameter(flag) ? a : nullptr;
}

}  // namespace

// What every operation does first: no panel, nothing; the bubble closes; the panel's animator.
platform::Animator* PanelOpener::begin() {
    if (!Panel) return nullptr;
    if (auto* bubble = Bubble ? Bubble->get<UnderBubbles>() : nullptr) bubble->TurnchildImageOff();
    return animatorWith(Panel, kClosePanel);
}

bool PanelOpener::isClosed() const {
    const platform::Animator* a = animatorWith(Panel, kClosePanel);
    return a && a->getBool(kClosePanel);
}

void PanelOpener::setGirlDown(bool down) {
    if (auto* a = animatorWith(Girl, kIsDown)) a->setBool(kIsDown, down);
}

bool PanelOpener::girlDown() const {
    const platform::Animator* a = animatorWith(Girl, kIsDown);
    return a && a->getBool(kIsDown);
}

// Kept within one turn, so two toggles give the arrow back exactly as it was.
void PanelOpener::turnArrow() {
    // From 30 degrees, one toggle gives 210 and the next 390, which fmod brings back to 30.
    if (ArrowIMG) ArrowIMG->setRotation(std::fmod(ArrowIMG->rotation() + 180.0f, 360.0f));
}

void PanelOpener::setRegistryClosed(bool closed) {
    if (ActiveItems* r = registryOf(ScriptHolder)) r->MainPanelClosed = closed;
}

void PanelOpener::OpenPanel() {
    platform::Animator* panel = begin();
    if (!panel) return;
    const bool closed = !panel->getBool(kClosePanel);
    panel->setBool(kClosePanel, closed);
    setGirlDown(closed);
    turnArrow();
    setRegistryClosed(closed);
    platform::Log::info(std::string(kClosePanel) + (closed ? "True" : "False"));
}

void PanelOpener::CloseThisPanel() {
    platform::Animator* panel = begin();
    if (!panel) return;
    // The arrow knows half turns, not directions, so it turns only when the flag really changes; a
    // repeated close would otherwise point it the wrong way.
    if (!panel->getBool(kClosePanel)) {
        panel->setBool(kClosePanel, true);
        setGirlDown(true);
        turnArrow();
    } else if (!girlDown()) {
        // The panel can be away with the girl still up, as after slideAway(true), so her flag is
        // set on its own.
        setGirlDown(true);
    }
    setRegistryClosed(true);
    AnimationOfOpeningPanelIsDone = true;
}

void PanelOpener::OpenThisPanel() {
    platform::Animator* panel = begin();
    if (!panel) return;
    setGirlDown(false);
    if (panel->getBool(kClosePanel)) {
        panel->setBool(kClosePanel, false);
        turnArrow();
    }
    setRegistryClosed(false);
}

void PanelOpener::ClosePanel() {
    platform::Animator* panel = begin();
    // OpenPanel() toggles, so it is called only on an open panel, where the toggle is a close.
    if (panel && !panel->getBool(kClosePanel)) OpenPanel();
}

void PanelOpener::HideDelBTN() {
    if (ObjectToHide) ObjectToHide->setActive(false);
}

void PanelOpener::references(platform::RefVisitor& v) {
    v.ref("Panel", Panel);
    v.ref("Girl", Girl);
    v.ref("ArrowIMG", ArrowIMG);
    v.ref("Bubble", Bubble);
    v.ref("ObjectToHide", ObjectToHide);
    v.ref("ScriptHolder", ScriptHolder);
    v.value("Panel1Closed", Panel1Closed);
    v.value("AnimationOfOpeningPanelIsDone", AnimationOfOpeningPanelIsDone);
}

platform::InvokeResult PanelOpener::invoke(std::string_view operation, std::string_view) {
    if (operation == "OpenPanel")
        OpenPanel();
    else if (operation == "CloseThisPanel")
        CloseThisPanel();
    else if (operation == "OpenThisPanel")
        OpenThisPanel();
    else if (operation == "ClosePanel")
        ClosePanel();
    else if (operation == "HideDelBTN")
        HideDelBTN();
    else if (operation == "TriggerboolClosed")
        TriggerboolClosed();
    else if (operation == "TriggerboolOpen")
        TriggerboolOpen();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

void PanelOpener::slideAway(bool away) {
    auto* animator = Panel ? Panel->get<platform::Animator>() : nullptr;
    // Only this flag changes, so isClosed() follows a carried item while MainPanelClosed, the girl
    // and the arrow keep their state.
    if (animator && animator->hasParameter("ClosePanel")) animator->setBool("ClosePanel", away);
}

}  // namespace game
