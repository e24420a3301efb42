#include "stage/sortingLayerTopScript.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

void sortingLayerTopScript::onEnable() {
    auto* own = object()->get<platform::SpriteRenderer>();
    auto* parent = object()->parent() ? object()->parent()->get<platform::SpriteRenderer>() : nullptr;
    if (own && parent) own->setSortingOrder(parent->sortingOrder() + 1);
}

}  // namespace game
