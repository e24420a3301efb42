/*
 * Answers a drop by giving the element DragDrop reports as dragged the slot's anchored position.
 */
#include "editing/ItemSlot.hpp"

#include "editing/DragDrop.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

void ItemSlot::onDrop(const platform::PointerEvent&) {
    platform::Log::info("dropped on " + object()->name());
    DragDrop* d = DragDrop::dragged(engine());
    auto* own = object()->get<platform::RectTransform>();
    auto* theirs = d ? d->object()->get<platform::RectTransform>() : nullptr;
    // The numbers are copied as they stand, so both elements need matching anchors, pivots and
    // parent frames to coincide.
    if (own && theirs) theirs->setAnchoredPosition(own->anchoredPosition());
}

}  // namespace game
