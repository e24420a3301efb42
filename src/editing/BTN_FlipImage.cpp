/*
 * Mirrors the front item of the stage list, or sends garments and accessories back to their home
 * positions. Both methods reach the list through the registry on ScriptHolder and handle items of
 * either drag behaviour, MoveSystem or DragandDrop, each of which holds its own flip flag and
 * resetPosition. SnapToGrid() skips the closing ThingsThatUpdateEveryClick() when nothing moved.
 */
#include "editing/BTN_FlipImage.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragRules.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

// The garment layers, and the accessories drawn over the hair (clips and flowers), which the
// player drags about as much as the others.
bool snapsHome(const platform::SceneObject* item) {
    // The match is by exact layer name; a null item, or one with no sprite, does not snap.
    static constexpr std::array<std::string_view, 6> kLayers = {"Default", "Tops",        "Pants",
                                                                "Jackets", "ACCESSORIES", "OverHair"};
    const auto* s = item ? item->get<platform::SpriteRenderer>() : nullptr;
    return s && std::find(kLayers.begin(), kLayers.end(), s->sortingLayer()) != kLayers.end();
}

void BTN_FlipImage::FlipImage() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || r->PlayerSelectedActiveItem.empty()) return;
    itemToFlip = r->PlayerSelectedActiveItem.front();
    // Being in front is not enough: the item must be in FlippableItems, and its behaviour's own
    // ThisIsFlippable is checked below before anything is mirrored.
    if (!itemToFlip || !contains(r->FlippableItems, itemToFlip)) return;
    if (auto* older = itemToFlip->get<MoveSystem>(); older && older->ThisIsFlippable) {
        older->ThisisFlipped = !older->ThisisFlipped;
        setMirrored(itemToFlip, older->ThisisFlipped);
    }
    if (auto* drag = itemToFlip->get<DragandDrop>(); drag && drag->ThisIsFlippable) {
        drag->ThisisFlipped = !drag->ThisisFlipped;
        setMirrored(itemToFlip, drag->ThisisFlipped);
    }
    r->ThingsThatUpdateEveryClick();
}

void BTN_FlipImage::SnapToGrid() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    bool moved = false;
    // A copy: nothing here changes the list, but the bookkeeping at the end may.
    const ObjectList stage = r->PlayerSelectedActiveItem;
    for (platform::SceneObject* e : stage) {
        if (!e || !snapsHome(e)) continue;
        platform::Vec3 home;
        // MoveSystem's home wins when an item carries both behaviours; one with neither has no
        // home and stays put.
        if (auto* older = e->get<MoveSystem>())
            home = older->resetPosition;
        else if (auto* drag = e->get<DragandDrop>())
            home = drag->resetPosition;
        else
            continue;
        itemToSnap = e;
        lastPos = e->position();
        e->setLocalPosition(home);
        const platform::Vec3 now = e->position();
        // World positions before and after the snap are compared, so an item already at home does
        // not count. With a threshold of 0, a shift of 0.01 on either axis does.
        if (std::fabs(now.x - lastPos.x) > threshold || std::fabs(now.y - lastPos.y) > threshold)
            moved = true;
    }
    if (!moved) return;
    if (itemToSnap) lastPos = itemToSnap->position();
    // Lowered first, so that the bookkeeping below runs with the flag already down.
    r->ThereHasBeenMovement = false;
    r->ThingsThatUpdateEveryClick();
}

void BTN_FlipImage::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("itemToFlip", itemToFlip);
    v.ref("itemToSnap", itemToSnap);
    v.value("threshold", threshold);
}

platform::InvokeResult BTN_FlipImage::invoke(std::string_view operation, std::string_view) {
    if (operation == "FlipImage")
        FlipImage();
    else if (operation == "SnapToGrid")
        SnapToGrid();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
