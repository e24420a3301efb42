/*
 * Selects this object when it is enabled and again on pointer enter and exit, so that losing the
 * selection can be the signal to close the UnderBubbles at or above it.
 */
#include "menus/UIPointerHandle.hpp"

#include "menus/UnderBubbles.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"

namespace game {

void UIPointerHandle::select() {
    auto* engine = this->engine();
    if (auto* input = engine ? engine->service<platform::Input>() : nullptr) input->setSelected(object());
}

void UIPointerHandle::onEnable() { select(); }

void UIPointerHandle::onPointerEnter(const platform::PointerEvent&) {
    mouseIsOver = true;
    select();
}

void UIPointerHandle::onPointerExit(const platform::PointerEvent&) {
    mouseIsOver = false;
    // Selecting on exit too leaves the object with a selection to lose at the next touch
    // elsewhere.
    select();
}

void UIPointerHandle::onDeselect() {
    if (mouseIsOver) return;
    // The handle sits on the bubble or on a group of choices inside it.
    for (platform::SceneObject* o = object(); o; o = o->parent())
        if (auto* bubble = o->get<UnderBubbles>()) {
            bubble->TurnchildImageOff();
            return;
        }
}

}  // namespace game
