/*
 * Records the worn items under their recording keys and puts items back under the pose by those
 * same keys. Worn means a non-null, active entry of PlayerSelectedActiveItem. The keys from
 * keysUnderPose are what putUnderPoseAgain matches once the look is rebuilt.
 */
#include "saving/WornLook.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "saving/ItemKeys.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void recordWornLook(ActiveItems& r, IntTable& orders, PositionTable& places, BoolTable& flips) {
    orders.clear();
    places.clear();
    flips.clear();
    // Lists the name of each draggable flippable item, flipped or not. The search keeps a name
    // from being added twice, however often a look is recorded.
    for (platform::SceneObject* e : r.FlippableItems)
        if (e && e->get<DragandDrop>() &&
            std::find(r.FlippedNames.begin(), r.FlippedNames.end(), e->name()) == r.FlippedNames.end())
            r.FlippedNames.push_back(e->name());
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem) {
        if (!e || !e->activeSelf()) continue;
        const std::string key = recordingKey(*e);
        auto* sprite = spriteOf(e);
        orders.set(key, sprite ? sprite->sortingOrder() : 0);
        const platform::Vec3 at = recordedPlace(*e);
        places.set(key, {at.x, at.y, at.z});
        const auto* drag = e->get<DragandDrop>();
        // Only flipped items get an entry, so a key missing from flips means not flipped.
        if (drag && drag->ThisisFlipped) flips.set(key, true);
    }
}

std::vector<std::string> keysUnderPose(const ActiveItems& r) {
    std::vector<std::string> keys;
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
        if (e && e->activeSelf() &&
            std::find(r.itemsUnderPose().begin(), r.itemsUnderPose().end(), e) != r.itemsUnderPose().end())
            keys.push_back(recordingKey(*e));
    return keys;
}

void putUnderPoseAgain(ActiveItems& r, const std::vector<std::string>& keys) {
    // Keying an item names it as recorded: leave a look with nothing under the pose untouched.
    if (keys.empty()) return;
    // Goes by the worn list's order, not that of the keys; a key that matches no worn item has no
    // effect.
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
        if (e && e->activeSelf() && std::find(keys.begin(), keys.end(), recordingKey(*e)) != keys.end())
            r.putUnderPose(e);
}

}  // namespace game
