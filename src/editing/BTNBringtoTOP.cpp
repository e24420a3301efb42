/*
 * Restacks sprites in two ways by rewriting their sorting orders, where a higher order is nearer
 * the front. SortToTop() cycles its own DefaultLayerItems, fed from the stage list;
 * BringBackwards() reorders the stage list itself, held by the registry that ScriptHolder leads
 * to. Both drop inactive items, number the rest from the count down to 1, put the leading item at
 * 0 and hand over to the registry's ThingsThatUpdateEveryClick().
 */
#include "editing/BTNBringtoTOP.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/NoSortScript.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

bool onDefaultLayer(platform::SceneObject* o) {
    auto* s = spriteOf(o);
    return s && s->sortingLayer() == "Default";
}

bool marked(platform::SceneObject* o) { return o->get<NoSortScript>() != nullptr; }

}  // namespace

void BTNBringtoTOP::start() { ActiveItemslist = registryOf(ScriptHolder); }

// A lookup that found nothing in start() is tried again at the next use; once found, the pointer
// is kept.
ActiveItems* BTNBringtoTOP::registry() {
    if (!ActiveItemslist) ActiveItemslist = registryOf(ScriptHolder);
    return ActiveItemslist;
}

void BTNBringtoTOP::SortToTop() {
    ActiveItems* r = registry();
    if (!r) return;
    for (platform::SceneObject* e : r->PlayerSelectedActiveItem)
        if (e && onDefaultLayer(e) && !contains(DefaultLayerItems, e)) DefaultLayerItems.push_back(e);
    // An item switched off since the last press leaves the cycle and goes back to order 0.
    std::erase_if(DefaultLayerItems, [](platform::SceneObject* e) {
        if (e->activeSelf()) return false;
        setSortingOrder(e, 0);
        return true;
    });
    const int n = static_cast<int>(DefaultLayerItems.size());
    for (int i = 0; i < n; ++i) setSortingOrder(DefaultLayerItems[i], n - i);
    // front() needs an item, so an empty cycle ends here.
    if (DefaultLayerItems.empty()) return;
    attachedClothingItem = DefaultLayerItems.front();
    setSortingOrder(attachedClothingItem, 0);
    // With A, B, C numbered 3, 2, 1, A has dropped to 0 and the others now rise to 3 and 2.
    for (int i = 1; i < n; ++i)
        setSortingOrder(DefaultLayerItems[i], sortingOrderOf(DefaultLayerItems[i]) + 1);
    // The cycle becomes B, C, A, so the next press sends B back.
    std::rotate(DefaultLayerItems.begin(), DefaultLayerItems.begin() + 1, DefaultLayerItems.end());
    r->ThingsThatUpdateEveryClick();
}

void BTNBringtoTOP::BringBackwards() {
    ActiveItems* r = registry();
    if (!r || r->PlayerSelectedActiveItem.empty()) return;
    ObjectList& list = r->PlayerSelectedActiveItem;
    attachedClothingItem = list.front();
    std::erase_if(list, [](platform::SceneObject* e) {
        if (e && e->activeSelf()) return false;
        if (!e) return true;
        setSortingOrder(e, 0);
        // Only an item with MoveSystem is also sent home when it is purged here.
        if (auto* older = e->get<MoveSystem>()) e->setLocalPosition(older->resetPosition);
        return true;
    });
    // Hair and face pieces stay where they are, with their orders: only the others are restacked.
    ObjectList sorted;
    for (platform::SceneObject* e : list) {
        if (!marked(e)) {
            sorted.push_back(e);
        } else if (!contains(r->PlayerSelectedActiveItemNoSortingOrder, e)) {
            r->PlayerSelectedActiveItemNoSortingOrder.push_back(e);
        }
    }
    const int n = static_cast<int>(sorted.size());
    for (int i = 0; i < n; ++i) {
        setSortingOrder(sorted[i], n - i);
        platform::Log::info("highest sorting order:" + std::to_string(n));
        platform::Log::info("newSortingOrder:" + std::to_string(n - i));
        platform::Log::info("Sorting Order for this Item:" + std::to_string(sortingOrderOf(sorted[i])));
    }
    // The former front item is missing from sorted when it was purged above or carries
    // NoSortScript; the rest are then only renumbered. Otherwise A, B, C end at 0, 3, 2.
    if (contains(sorted, attachedClothingItem)) {
        setSortingOrder(attachedClothingItem, 0);
        for (platform::SceneObject* e : sorted)
            if (e != attachedClothingItem) setSortingOrder(e, sortingOrderOf(e) + 1);
        // The list has to follow the new orders, because the next press takes its front: A, B, C
        // becomes B, C, A.
        std::erase(list, attachedClothingItem);
        list.push_back(attachedClothingItem);
    }
    r->ThingsThatUpdateEveryClick();
}

void BTNBringtoTOP::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.refs("DefaultLayerItems", DefaultLayerItems);
}

platform::InvokeResult BTNBringtoTOP::invoke(std::string_view operation, std::string_view) {
    if (operation == "SortToTop")
        SortToTop();
    else if (operation == "BringBackwards")
        BringBackwards();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
