/*
 * Keeps a toggle's state, its checkmark and its group in step. Clicks, named operations and the
 * public setters all go through set(). It may refuse a switch-off; otherwise it stores the state,
 * shows it, turns the rest of the group off and notifies last.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace platform {

ToggleGroup* Toggle::groupComponent() const {
    // A disabled toggle counts as ungrouped: it can go off freely and leaves the others alone.
    return group && isActiveAndEnabled() ? group->get<ToggleGroup>() : nullptr;
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = groupComponent();
    if (!on && g && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->toggles()) othersOn = othersOn || (t != this && t->isOn());
        if (!othersOn) return;  // the group keeps one on
    }
    // Stored before the others are turned off: in a group that keeps one on, each runs the check
    // above and would refuse unless it found this one on.
    isOn_ = on;
    showCheckmark();
    if (on && g)
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) t->set(false, notify);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::showCheckmark() {
    if (!checkmark) return;
    if (auto* mark = checkmark->get<UiGraphic>()) mark->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showCheckmark();
}

void Toggle::references(RefVisitor& v) {
    Selectable::references(v);
    v.ref("checkmark", checkmark);
    v.ref("group", group);
    v.value("isOn", isOn_);
    onValueChanged.references(v, "onValueChanged");
}

InvokeResult Toggle::invoke(std::string_view operation, std::string_view argument) {
    if (operation == "click") {
        // A click while not interactable changes nothing but still reports Done.
        if (isInteractable()) setIsOn(!isOn_);
        return InvokeResult::Done;
    }
    if (operation != "setIsOn") return InvokeResult::UnknownOperation;
    if (argument == "true" || argument == "1")
        setIsOn(true);
    else if (argument == "false" || argument == "0")
        setIsOn(false);
    else
        return InvokeResult::BadArgument;
    return InvokeResult::Done;
}

}  // namespace platform
