/*
 * Gives marked child sprites an order one above their parent's, either when the child is enabled
 * or when the item's order is set.
 */
#include "stage/sortingLayerTopScript.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

void sortingLayerTopScript::onEnable() {
    auto* own = object()->get<platform::SpriteRenderer>();
    auto* parent = object()->parent() ? object()->parent()->get<platform::SpriteRenderer>() : nullptr;
    // Without a sprite on both objects, the order stays as it was.
    if (own && parent) own->setSortingOrder(parent->sortingOrder() + 1);
}

void keepTopPartsAbove(platform::SceneObject& item) {
    auto* own = item.get<platform::SpriteRenderer>();
    // An item without a sprite has no order to pass on.
    if (!own) return;
    for (platform::SceneObject* c : item.children())
        if (c->get<sortingLayerTopScript>())
            if (auto* part = c->get<platform::SpriteRenderer>())
                part->setSortingOrder(own->sortingOrder() + 1);
}

}  // namespace game
