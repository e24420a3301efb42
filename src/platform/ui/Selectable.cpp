/*
 * Keeps a control's tint in step with its state. Pointer callbacks, setters and enabling go
 * straight to refreshTransition(), while a direct write to `interactable` is noticed by comparing
 * it with shownInteractable_, which makes an update due. The selection itself is held by Input and
 * only asked for here.
 */
#include "platform/ui/Selectable.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"

namespace platform {

// pressed_ is left out, so a copy made during a press starts released.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normal_(other.normal_),
      pressedTint_(other.pressedTint_),
      disabled_(other.disabled_),
      shownInteractable_(other.shownInteractable_) {}

void Selectable::setInteractable(bool on) {
    // If the field was already written directly, this returns early and update() brings the tint
    // up to date.
    if (on == interactable) return;
    interactable = on;
    refreshTransition();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(object());
}

bool Selectable::isSelected() const {
    const Input* input = engine() ? engine()->system<Input>() : nullptr;
    // Without the object() test, a control with no object would match an empty selection.
    return input && object() && input->currentSelected() == object();
}

void Selectable::setTransitionColors(Color normal, Color pressed, Color disabled) {
    normal_ = normal, pressedTint_ = pressed, disabled_ = disabled;
    refreshTransition();
}

UiGraphic* Selectable::graphic() const {
    // A target without a graphic gives null; the control's own graphic is not tried instead.
    if (targetGraphic) return targetGraphic->get<UiGraphic>();
    return object() ? object()->get<UiGraphic>() : nullptr;
}

void Selectable::refreshTransition() {
    // Recorded before the graphic is looked up; otherwise a control with no graphic would stay due
    // for an update on every frame.
    shownInteractable_ = interactable;
    UiGraphic* g = graphic();
    if (!g) return;
    if (!isInteractable())
        g->setTransitionTint(disabled_);
    else
        g->setTransitionTint(pressed_ ? pressedTint_ : normal_);
}

void Selectable::onPointerDown(const PointerEvent&) {
    // Set even when the control is not interactable; refreshTransition() tests that first, so the
    // disabled tint wins.
    pressed_ = true;
    refreshTransition();
}

void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    refreshTransition();
}

// `interactable` is a plain field that game code sets at any time; the next frame shows it.
double Selectable::updateDueIn() const {
    return shownInteractable_ != interactable ? 0 : std::numeric_limits<double>::infinity();
}

void Selectable::update() {
    if (shownInteractable_ != interactable) refreshTransition();
}

void Selectable::onEnable() { refreshTransition(); }

void Selectable::onDisable() {
    // The release may never reach a disabled control, and onEnable() would then show it pressed.
    pressed_ = false;
    // A control that goes away stops being the selection without a deselect call on a dead control.
    if (Input* input = engine() ? engine()->system<Input>() : nullptr) input->letGo(*object());
    markVisualChange();
}

void Selectable::references(RefVisitor& v) {
    v.ref("targetGraphic", targetGraphic);
    v.value("interactable", interactable);
}

}  // namespace platform
