/*
 * A press on one of these buttons works on an item that already stands in the scene, so nothing is
 * copied and its category is left as it is. ClickedOnItem prepares the item's own components
 * first, then the shared stage list, and calls the registry's bookkeeping last, so that it sees
 * the finished list. invoke gives access by name to the press and to the plain on and off
 * switches, which leave the list alone.
 */
#include "stage/BTNAccessories.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/OlderItemsStacking.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void BTNAccessories::start() { ActiveItemslist = registryOf(ScriptHolder); }

void BTNAccessories::ClickedOnItem() {
    // Covers a press before start has found the registry; the result of this second lookup is not
    // stored.
    ActiveItems* reg = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    platform::SceneObject* item = attachedClothingItem;
    if (!reg || !item) return;
    ActiveItems& r = *reg;
    auto* older = item->get<MoveSystem>();
    if (older) older->ResetThisPosition = true;
    if (auto* drag = item->get<DragandDrop>()) drag->ResetItemPosition();
    // An item without a MoveSystem never enters FlippableItems here, even with Flippable set.
    if (Flippable && older) {
        older->ThisIsFlippable = true;
        r.FlippableItems.push_back(item);
    }
    purgeAndRenumber(r, false);
    // The sprite is read only when this press turns the item on; an item already showing keeps the
    // stored one.
    if (!item->activeInHierarchy()) {
        TurnItemOn();
        if (auto* s = spriteOf(item)) sprite = s->sprite();
    }
    // The empty test must come first, since front() needs an element. An item already at the head
    // is not inserted a second time.
    if (r.PlayerSelectedActiveItem.empty() || r.PlayerSelectedActiveItem.front() != item)
        insertAtHead(r, item);
    r.ThingsThatUpdateEveryClick();
}

void BTNAccessories::TurnItemOn() { setActive(attachedClothingItem, true); }

void BTNAccessories::TurnItemOff() { setActive(attachedClothingItem, false); }

void BTNAccessories::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.value("Flippable", Flippable);
}

platform::InvokeResult BTNAccessories::invoke(std::string_view operation, std::string_view) {
    if (operation == "ClickedOnItem")
        ClickedOnItem();
    else if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
