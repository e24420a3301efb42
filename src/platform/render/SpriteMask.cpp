/*
 * Decides which layers and orders a mask acts on, and where its own sprite lies in the world.
 * Setters mark a visual change so that the renderer composes again; an unset layer bound leaves
 * that side open.
 */
#include "platform/render/SpriteMask.hpp"

#include <limits>
#include <utility>

#include "platform/core/SceneObject.hpp"
#include "platform/render/SortingLayers.hpp"

namespace platform {

int SpriteMask::Bound::resolve(const Engine* engine) const {
    // A name is looked up at each call, so it follows later changes to the layer list.
    return layer.empty() ? index : SortingLayers::of(engine).indexOf(layer);
}

void SpriteMask::setSprite(Sprite sprite) {
    sprite_ = std::move(sprite);
    markVisualChange();
}

void SpriteMask::setLayerRange(const std::string& backLayer, const std::string& frontLayer) {
    back_ = Bound{backLayer, 0};
    front_ = Bound{frontLayer, 0};
    markVisualChange();
}

void SpriteMask::setLayerRange(int backLayerIndex, int frontLayerIndex) {
    back_ = Bound{"", backLayerIndex};
    front_ = Bound{"", frontLayerIndex};
    markVisualChange();
}

void SpriteMask::setOrderRange(int backOrder, int frontOrder) {
    backOrder_ = backOrder;
    frontOrder_ = frontOrder;
    markVisualChange();
}

void SpriteMask::clearRange() {
    back_.reset(), front_.reset(), backOrder_.reset(), frontOrder_.reset();
    markVisualChange();
}

bool SpriteMask::shown() const { return isActiveAndEnabled() && sprite_.valid(); }

bool SpriteMask::actsOn(int layerIndex, int order) const {
    const int back = back_ ? back_->resolve(engine()) : std::numeric_limits<int>::min();
    const int front = front_ ? front_->resolve(engine()) : std::numeric_limits<int>::max();
    if (layerIndex < back || layerIndex > front) return false;
    // Both orders are set and cleared together, so testing one is enough.
    if (!backOrder_) return true;
    const std::pair<int, int> key{layerIndex, order};
    // Pairs compare layer first, then order: with a range from (1, 5) to (3, 2), (2, 100) is
    // inside while (1, 4) and (3, 3) are outside.
    return std::pair<int, int>{back, *backOrder_} <= key && key <= std::pair<int, int>{front, *frontOrder_};
}

Affine SpriteMask::pixelToWorld() const {
    const Affine world = object() ? object()->worldMatrix() : Affine{};
    return world * sprite_.pixelToLocal();
}

void SpriteMask::onEnable() { markVisualChange(); }
void SpriteMask::onDisable() { markVisualChange(); }

}  // namespace platform
