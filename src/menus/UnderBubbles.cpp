#include "menus/UnderBubbles.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiGroup.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/HideItems.hpp"

namespace game {

namespace {

platform::UiGroup* groupOf(platform::SceneObject* o) { return o ? o->get<platform::UiGroup>() : nullptr; }

void setTouches(platform::SceneObject* o, bool on) {
    if (auto* g = groupOf(o)) {
        g->setBlocksRaycasts(on);
        g->setInteractable(on);
    }
}

}  // namespace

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

platform::Routine UnderBubbles::FadeThenShowButtons(platform::SceneObject* group) {
    if (ActiveItems* r = registryOf(ScriptHolder)) co_await startRoutine(r->FadeCanvasUB(group, 0, 1, 0.4f));
    setTouches(group, true);
}

void UnderBubbles::TurnchildImageOff() {
    auto* animator = Panel ? Panel->get<platform::Animator>() : nullptr;
    if (!animator) return;
    animator->setBool("isOpen", false);
    if (ActiveItems* r = registryOf(ScriptHolder)) startRoutine(r->FadeCanvasUB(ThingToFade, 1, 0, 0.25f));
    setTouches(ThingToFade, false);
    if (ThingToFade) ThingToFade->setActive(false);
}

void UnderBubbles::references(platform::RefVisitor& v) {
    v.ref("Panel", Panel);
    v.ref("ThingToFade", ThingToFade);
    v.ref("ScriptHolder", ScriptHolder);
    v.value("speed", speed);
}

platform::InvokeResult UnderBubbles::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnchildImageOn")
        TurnchildImageOn();
    else if (operation == "TurnchildImageOff")
        TurnchildImageOff();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
