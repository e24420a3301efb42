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
        if (drag && drag->ThisisFlipped) flips.set(key, true);
    }
}

}  // namespace game
