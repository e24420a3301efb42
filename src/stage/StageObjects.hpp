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

inline void setActive(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

inline void setMask(platform::SceneObject* o, platform::MaskInteraction m) {
    if (auto* s = spriteOf(o)) s->setMaskInteraction(m);
}

}  // namespace game
