#include "editing/DragDrop.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGroup.hpp"

namespace game {

namespace {

// One pointer drags one element at a time, in each engine. It forgets an element whose object is
// destroyed, so a slot never takes a drop from a gone element.
class DraggedElement : public platform::ObjectHolder {
   public:
    // Registered for its whole life, so that forget() can be called when an object goes; the
    // destructor must undo this, or the engine would keep a dangling pointer.
    explicit DraggedElement(platform::Engine& engine) : engine_(engine) { engine_.addHolder(this); }
    ~DraggedElement() override { engine_.removeHolder(this); }
    void forget(const platform::SceneObject& o) override {
        if (element && element->object() == &o) element = nullptr;
    }
    DragDrop* element = nullptr;

   private:
    platform::Engine& engine_;
};

DraggedElement* draggedIn(platform::Engine* engine) {
    return engine ? &engine->part<DraggedElement>() : nullptr;
}

}  // namespace

DragDrop* DragDrop::dragged(platform::Engine* engine) {
    DraggedElement* d = draggedIn(engine);
    return d ? d->element : nullptr;
}

void DragDrop::awake() {
    rect_ = object()->get<platform::RectTransform>();
    group_ = object()->get<platform::UiGroup>();
}

void DragDrop::onPointerDown(const platform::PointerEvent&) {
    platform::Log::info("pressed " + object()->name());
}

void DragDrop::onBeginDrag(const platform::PointerEvent&) {
    platform::Log::info("began dragging " + object()->name());
    if (DraggedElement* d = draggedIn(engine())) d->element = this;
    if (group_) {
        group_->setAlpha(0.6f);
        group_->setBlocksRaycasts(false);  // so the slot below can take the drop
    }
}

void DragDrop::onDrag(const platform::PointerEvent& e) {
    const auto* c = canvas ? canvas->get<platform::Canvas>() : nullptr;
    const float scale = c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
    if (rect_) {
        // Pointer deltas are in screen pixels, so they are divided by the canvas scale: at scale 2
        // a move of (10, 4) takes (100, 50) to (105, 48).
        const platform::Vec2 p = rect_->anchoredPosition();
        // Screen y grows downwards, anchored positions upwards.
        rect_->setAnchoredPosition({p.x + e.delta.x / scale, p.y - e.delta.y / scale});
    }
}

void DragDrop::onEndDrag(const platform::PointerEvent&) {
    platform::Log::info("ended dragging " + object()->name());
    if (group_) {
        group_->setAlpha(1);
        group_->setBlocksRaycasts(true);
    }
    // Only its own record is cleared, so a late end cannot cut off another element's drag.
    if (DraggedElement* d = draggedIn(engine()); d && d->element == this) d->element = nullptr;
}

}  // namespace game
