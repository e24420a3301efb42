#pragma once
// Null-safe small steps the stage rules take over and over on scene objects: whether a list holds
// an object, an object's sprite, switching it, and setting how masks cut it. Wired references may
// be empty, so each step does nothing for a null object.
#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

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

inline void setSortingOrder(platform::SceneObject* o, int order) {
    if (auto* s = spriteOf(o)) s->setSortingOrder(order);
}

inline void setActive(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

inline void setMask(platform::SceneObject* o, platform::MaskInteraction m) {
    if (auto* s = spriteOf(o)) s->setMaskInteraction(m);
}

}  // namespace game
