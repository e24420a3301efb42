/*
 * Removes the item at the front of the registry's stage list, choosing the way by the behaviours
 * it carries. An item with MoveSystem or AddToList goes through deleteOlder(), which undoes its
 * state step by step; otherwise one with DragandDrop goes to deleteWornItem(). Both ways finish
 * with ThingsThatUpdateEveryClick(), and an item with none of the three is left alone.
 */
#include "editing/BTN_Delete.hpp"

#include <algorithm>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/DragRules.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void BTN_Delete::DeleteLatest() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    // The sound comes before the check for an item, so a press with an empty stage is still heard.
    if (auto* sound = r->BTNSound ? r->BTNSound->get<platform::AudioSource>() : nullptr) sound->play();
    if (r->PlayerSelectedActiveItem.empty() || !r->PlayerSelectedActiveItem.front()) return;
    platform::SceneObject* front = r->PlayerSelectedActiveItem.front();
    if (front->get<MoveSystem>() || front->get<AddToList>()) {
        deleteOlder(front);
    } else if (front->get<DragandDrop>()) {
        deleteWornItem(*r, front);
        r->ThingsThatUpdateEveryClick();
    }
}

void BTN_Delete::deleteOlder(platform::SceneObject* item) {
    // The registry is dereferenced unchecked because DeleteLatest() has already found it.
    ActiveItems& r = *registryOf(ScriptHolder);
    itemToDelete = item;
    if (auto* s = spriteOf(item)) s->setSortingOrder(0);
    auto* older = item->get<MoveSystem>();
    if (older) item->setLocalPosition(older->resetPosition);
    setMask(item, platform::MaskInteraction::None);
    releasePoseAndLegs(r, item);
    if (contains(r.FlippableItems, item)) {
        // The mirroring and its flag are cleared together, so that they still agree when the item
        // is worn again.
        if (older && older->ThisisFlipped) {
            setMirrored(item, false);
            older->ThisisFlipped = false;
        }
        std::erase(r.FlippableItems, item);
    }
    std::erase(r.PlayerSelectedActiveItem, item);
    item->setActive(false);
    // The item is off the list and inactive by now, so the fit is worked out without it.
    r.FitToWhatSheWears();
    platform::Log::info("ITEM SETACTIVEFALSE:" + item->name());
    r.ThingsThatUpdateEveryClick();
}

void BTN_Delete::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("itemToDelete", itemToDelete);
}

platform::InvokeResult BTN_Delete::invoke(std::string_view operation, std::string_view) {
    if (operation != "DeleteLatest") return platform::InvokeResult::UnknownOperation;
    DeleteLatest();
    return platform::InvokeResult::Done;
}

}  // namespace game
