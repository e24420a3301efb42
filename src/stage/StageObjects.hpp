#pragma once
// Null-safe small steps the stage rules take over and over on scene objects: whether a list holds
// an object, an object's sprite, switching it, and setting how masks cut it. Wired references may
// be empty, so each step does nothing for a null object.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/sortingLayerTopScript.hpp"

namespace game {

inline bool contains(const std::vector<platform::SceneObject*>& list, const platform::SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

inline platform::SpriteRenderer* spriteOf(platform::SceneObject* o) {
    return o ? o->get<platform::SpriteRenderer>() : nullptr;
}

// A sprite's drawing order; 0 for an object that draws nothing.
inline int sortingOrderOf(platform::SceneObject* o) {
    auto* s = spriteOf(o);
    return s ? s->sortingOrder() : 0;
}

// A part drawn just above its item (a hand over a pose item's arm) follows the item's new order.
inline void setSortingOrder(platform::SceneObject* o, int order) {
    auto* s = spriteOf(o);
    if (!s) return;
    s->setSortingOrder(order);
    keepTopPartsAbove(*o);
}

inline void setActive(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

inline void setMask(platform::SceneObject* o, platform::MaskInteraction m) {
    if (auto* s = spriteOf(o)) s->setMaskInteraction(m);
}

// How the shown items of a list stack, as the player sees it: each with the number of the others
// drawn behind it, whatever the orders' numbers. Two stackings compare equal when nothing moved
// forward or back.
inline std::vector<std::pair<platform::SceneObject*, int>> stackingOf(
    const std::vector<platform::SceneObject*>& list) {
    std::vector<std::pair<platform::SceneObject*, int>> out;
    for (platform::SceneObject* e : list) {
        if (!e || !e->activeSelf()) continue;
        int behind = 0;
        for (platform::SceneObject* other : list)
            if (other && other->activeSelf() && sortingOrderOf(other) < sortingOrderOf(e)) ++behind;
        out.emplace_back(e, behind);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace game
