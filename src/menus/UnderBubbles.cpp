/*
 * Puts one group of choices at a time into a shared pop-up. An offer stores the group in
 * ThingToFade and the asking button in OfferedFor, then opens the panel. Opening and closing both
 * work on the stored group, and the take-off tap goes back to the stored button.
 */
#include "menus/UnderBubbles.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiGroup.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/HideItems.hpp"

namespace game {

namespace {

platform::UiGroup* groupOf(platform::SceneObject* o) { return o ? o->get<platform::UiGroup>() : nullptr; }

// Does nothing for a null object or one without a UiGroup, so callers pass ThingToFade unchecked.
void setTouches(platform::SceneObject* o, bool on) {
    if (auto* g = groupOf(o)) {
        g->setBlocksRaycasts(on);
        g->setInteractable(on);
    }
}

}  // namespace

// HideItems clears the children before ThingToFade is switched on, so the clearing cannot undo it.
// Without an animator the group is still shown, but no fade runs and its touch flags stay as they
// were.
void UnderBubbles::TurnchildImageOn() {
    if (!Panel) return;
    if (auto* hide = object()->get<HideItems>()) {
        hide->TurnAllChildrenOff();
        hide->ShowObjectstoShow();
    }
    if (ThingToFade) ThingToFade->setActive(true);
    if (auto* animator = Panel->get<platform::Animator>()) {
        animator->setBool("isOpen", true);
        setTouches(ThingToFade, false);  // the choices take no touches until they have faded in
        startRoutine(FadeThenShowButtons(ThingToFade));
    }
}

// The group comes in as a parameter, so a later offer that changes ThingToFade does not redirect a
// fade already running. Without a registry there is no fade to wait for and touches come on at
// once.
platform::Routine UnderBubbles::FadeThenShowButtons(platform::SceneObject* group) {
    if (ActiveItems* r = registryOf(ScriptHolder)) co_await startRoutine(r->FadeCanvasUB(group, 0, 1, 0.4f));
    setTouches(group, true);
}

// Without a panel or its animator this returns before touching the group.
void UnderBubbles::TurnchildImageOff() {
    auto* animator = Panel ? Panel->get<platform::Animator>() : nullptr;
    if (!animator) return;
    animator->setBool("isOpen", false);
    if (ActiveItems* r = registryOf(ScriptHolder)) startRoutine(r->FadeCanvasUB(ThingToFade, 1, 0, 0.25f));
    setTouches(ThingToFade, false);
    if (ThingToFade) ThingToFade->setActive(false);
}

void UnderBubbles::offerColours(platform::SceneObject* choices, platform::SceneObject* wornBy) {
    // Both fields are set before the opening, which reads ThingToFade.
    OfferedFor = wornBy;
    ThingToFade = choices;
    TurnchildImageOn();
    // Only a wardrobe button's garment can be taken off from here.
    const bool takesOff = wornBy && wornBy->get<BTN_Instantiate>();
    // Runs after the opening, so these states hold over whatever HideItems showed. A null wornBy
    // hides every take-off button.
    for (platform::SceneObject* b : TakeOffChoices)
        if (b) b->setActive(takesOff);
}

void UnderBubbles::offerTakeOff(platform::SceneObject* wornBy) { offerColours(TakeOffOnly, wornBy); }

void UnderBubbles::TakeOffOffered() {
    // The button's TakeOff closes the bubble, as every wardrobe tap that takes off does.
    if (auto* b = OfferedFor ? OfferedFor->get<BTN_Instantiate>() : nullptr)
        b->TakeOff();
    else
        TurnchildImageOff();
}

void UnderBubbles::references(platform::RefVisitor& v) {
    v.ref("Panel", Panel);
    v.ref("ThingToFade", ThingToFade);
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("TakeOffOnly", TakeOffOnly);
    v.refs("TakeOffChoices", TakeOffChoices);
    v.ref("OfferedFor", OfferedFor);
    v.value("speed", speed);
}

platform::InvokeResult UnderBubbles::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnchildImageOn")
        TurnchildImageOn();
    else if (operation == "TurnchildImageOff")
        TurnchildImageOff();
    else if (operation == "TakeOffOffered")
        TakeOffOffered();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
