#include "stage/BTN_ClearCategory.hpp"

#include <algorithm>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"
#include "stage/DragRules.hpp"
#include "stage/HideItems.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// The worn children are taken before the loop: putting the default shorts back adds a child to
// the stage list, and that one must stay on.
ObjectList wornChildren(const ActiveItems& r, platform::SceneObject* holder) {
    ObjectList out;
    for (platform::SceneObject* c : holder->children())
        if (contains(r.PlayerSelectedActiveItem, c)) out.push_back(c);
    return out;
}

void clearFully(ActiveItems& r, platform::SceneObject* holder) {
    for (platform::SceneObject* c : wornChildren(r, holder)) takeOffWornItem(r, c);
}

// Takes worn items out of the stage list directly instead of through takeOffWornItem, resetting
// the position of those that have a MoveSystem.
void clearLightly(ActiveItems& r, platform::SceneObject* holder) {
    for (platform::SceneObject* c : std::vector<platform::SceneObject*>(holder->children())) {
        if (contains(r.PlayerSelectedActiveItem, c)) {
            if (auto* older = c->get<MoveSystem>()) {
                older->ResetThisPosition = true;
                older->ResetItemPosition();
            }
            std::erase(r.PlayerSelectedActiveItem, c);
        }
        // Outside the worn check on purpose of reach: children that are not worn also leave
        // FlippableItems and are switched off.
        std::erase(r.FlippableItems, c);
        c->setActive(false);
    }
}

// The holder must not be null; ClearCategory tests each one before calling.
void showHidden(platform::SceneObject* holder) {
    auto* hide = holder->get<HideItems>();
    if (!hide) return;
    setActive(hide->ObjectToShow, true);
    setActive(hide->ObjectToShow2, true);
}

}  // namespace

void BTN_ClearCategory::ClearCategory() {
    ActiveItems* registry = registryOf(ScriptHolder);
    if (!registry) return;
    ActiveItems& r = *registry;
    if (auto* sound = r.BTNSound ? r.BTNSound->get<platform::AudioSource>() : nullptr) sound->play();
    for (platform::SceneObject* holder : {Category, Category2}) {
        if (!holder) continue;
        clearFully(r, holder);
        showHidden(holder);
    }
    if (Category3) {
        clearLightly(r, Category3);
        showHidden(Category3);
    }
    // The plain shirt by what is left on her, as a restored look shows it: not over an
    // under-garment the tops' clear leaves on.
    r.FitDefaultShirt();
    // The default piece is part of the clear, which records one undo state for all of it.
    if (auto* hair = DefaultBTNToTurnOn ? DefaultBTNToTurnOn->get<BTNHair>() : nullptr) {
        hair->turneveryclickupdateoff = true;
        hair->ClickedOnItem();
    }
    r.ThingsThatUpdateEveryClick();
}

// Default is shown even when ClearCategory returns early for want of a registry.
void BTN_ClearCategory::ChangeToDefault() {
    ClearCategory();
    setActive(Default, true);
}

void BTN_ClearCategory::references(platform::RefVisitor& v) {
    v.ref("Category", Category);
    v.ref("Category2", Category2);
    v.ref("Category3", Category3);
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("Default", Default);
    v.ref("DefaultBTNToTurnOn", DefaultBTNToTurnOn);
}

platform::InvokeResult BTN_ClearCategory::invoke(std::string_view operation, std::string_view) {
    if (operation == "ClearCategory")
        ClearCategory();
    else if (operation == "ChangeToDefault")
        ChangeToDefault();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
