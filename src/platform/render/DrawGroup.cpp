/*
 * Holds a draw group's sorting layer and order, and marks a visual change when a setter gets a
 * different value or the group goes on or off.
 */
#include "platform/render/DrawGroup.hpp"

#include "platform/render/SortingLayers.hpp"

namespace platform {

void DrawGroup::setSortingLayer(std::string layer) {
    if (layer == sortingLayer_) return;
    sortingLayer_ = std::move(layer);
    markVisualChange();
}

// Looked up by name on each call, so no index is kept here.
int DrawGroup::sortingLayerIndex() const { return SortingLayers::of(engine()).indexOf(sortingLayer_); }

void DrawGroup::setSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    markVisualChange();
}

void DrawGroup::onEnable() { markVisualChange(); }
void DrawGroup::onDisable() { markVisualChange(); }

void DrawGroup::references(RefVisitor& v) {
    v.value("sortingLayer", sortingLayer_);
    v.value("sortingOrder", sortingOrder_);
}

}  // namespace platform
