/*
 * Switches off the sprites on its object's grandchildren, then switches on those directly under
 * Spritetoshow; awake() has to come before start(), or it would hide them again.
 */
#include "editing/HideChildSprites.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

namespace {
void drawChildren(platform::SceneObject* o, bool on) {
    for (platform::SceneObject* c : o->children())
        if (auto* s = c->get<platform::SpriteRenderer>()) s->setEnabled(on);
}
}  // namespace

void HideChildSprites::awake() {
    for (platform::SceneObject* child : object()->children()) drawChildren(child, false);
}

void HideChildSprites::start() {
    if (Spritetoshow) drawChildren(Spritetoshow, true);
}

}  // namespace game
