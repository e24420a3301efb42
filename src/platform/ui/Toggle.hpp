#pragma once
// Toggle: an on/off control, optionally one of a group where at most one is on.
//
//   auto* toggle = row->add<platform::Toggle>();
//   toggle->checkmark = tick;                       // its graphic draws only while the toggle is on
//   toggle->group = tabs;                           // an object with a ToggleGroup
//   toggle->onValueChanged.addListener([](bool on) { ... });
//   toggle->setIsOn(true);                          // notifies; setIsOnWithoutNotify() does not
//
// A click flips it (when interactable). In a group, turning one on turns the others off first
// (each notifies), and unless the group allows switching off, the toggle that is on stays on when
// clicked or set off. checkmark and group are wired references, as are targeted listeners.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/ToggleGroup.hpp"

namespace platform {

class Toggle : public BehaviourOf<Toggle, Selectable> {
   public:
    Event<bool> onValueChanged;
    SceneObject* checkmark = nullptr;
    SceneObject* group = nullptr;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    void onPointerClick(const PointerEvent& e) override;
    void onEnable() override;
    void references(RefVisitor& v) override;
    InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    ToggleGroup* groupComponent() const;
    void set(bool on, bool notify);
    void showCheckmark();

    bool isOn_ = false;
};

}  // namespace platform
