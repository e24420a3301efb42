#pragma once
// Selectable: the base of every UI control (Button, Toggle, Slider, InputField): whether it takes
// the pointer, the current-selection hooks, and the tint that shows its state on a target graphic.
//
//   button->interactable = false;              // or setInteractable(false)
//   button->targetGraphic = frameObject;       // null: the graphic on the control's own object
//   button->setTransitionColors({1, 1, 1, 1}, pressed, disabled);
//
// The Input system routes a press on the control's element (or a child of it) to the control when
// isInteractable(): its own flag, active and enabled, and no UiGroup above turning interaction off.
// A press on an interactable control also makes it the current selection (onSelect), and a press
// anywhere else takes the selection away (onDeselect). While held the target graphic shows the
// pressed tint; a control that is not interactable shows the disabled tint. `interactable` is a
// plain field so state dumps and scripts can read it; a change made to it directly shows by the next
// frame's update. Subclasses that override the pointer callbacks call the Selectable ones first.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class UiGraphic;

class Selectable : public Behaviour {
   public:
    bool isKind(const void* kind) const override {
        return kind == kindOf<Selectable>() || Behaviour::isKind(kind);
    }
    using KindOfClass = Selectable;

    bool interactable = true;
    SceneObject* targetGraphic = nullptr;

    void setInteractable(bool on);
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // True while the Input's current selection is this control's object.
    bool isSelected() const;

    void setTransitionColors(Color normal, Color pressed, Color disabled);
    Color normalColor() const { return normal_; }
    Color pressedColor() const { return pressedTint_; }
    Color disabledColor() const { return disabled_; }
    UiGraphic* graphic() const;
    // Puts the tint for the current state on the target graphic; the layout pass calls it too.
    void refreshTransition();

    bool wantsUiPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void update() override;
    double updateDueIn() const override;
    void onEnable() override;
    void onDisable() override;
    void references(RefVisitor& v) override;

   protected:
    Selectable() = default;
    Selectable(const Selectable& other);

   private:
    Color normal_{1, 1, 1, 1};
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed_ = false;
    bool shownInteractable_ = true;
};

}  // namespace platform
