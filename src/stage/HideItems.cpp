/*
 * Switches an object's children between a chosen few and all of them, with isOn holding which
 * state is current. Hiding everything comes first and the chosen objects are shown after it, in
 * awake and start as well as in TurnAllChildrenOff.
 */
#include "stage/HideItems.hpp"

#include <vector>

#include "platform/core/SceneObject.hpp"

namespace game {

namespace {
void show(platform::SceneObject* o) {
    if (o) o->setActive(true);
}
}  // namespace

void HideItems::setChildren(bool on) {
    for (platform::SceneObject* c : std::vector<platform::SceneObject*>(object()->children()))
        c->setActive(on);
}

void HideItems::awake() { setChildren(false); }

void HideItems::start() {
    show(ObjectToShow);
    show(ObjectToShow2);
    // Shown only here, so if it is a child, the next TurnAllChildrenOff hides it.
    show(ObjectToShowOnce);
}

void HideItems::ShowObjectstoShow() {
    show(ObjectToShow);
    show(ObjectToShow2);
}

void HideItems::TurnAllChildrenOff() {
    setChildren(false);
    ShowObjectstoShow();
    if (Tint) Tint->setActive(false);
    isOn = false;
}

// Works as a toggle: a second call in a row goes back to the chosen few.
void HideItems::TurnAllChildrenOn() {
    if (isOn) {
        TurnAllChildrenOff();
        return;
    }
    setChildren(true);
    ShowObjectstoShow();
    if (Tint) Tint->setActive(true);
    isOn = true;
}

void HideItems::references(platform::RefVisitor& v) {
    v.ref("ObjectToShow", ObjectToShow);
    v.ref("ObjectToShow2", ObjectToShow2);
    v.ref("Tint", Tint);
    v.ref("ObjectToShowOnce", ObjectToShowOnce);
    v.value("isOn", isOn);
}

platform::InvokeResult HideItems::invoke(std::string_view operation, std::string_view) {
    // Names are matched exactly, and any other returns UnknownOperation with nothing changed.
    if (operation == "TurnAllChildrenOff")
        TurnAllChildrenOff();
    else if (operation == "TurnAllChildrenOn")
        TurnAllChildrenOn();
    else if (operation == "ShowObjectstoShow")
        ShowObjectstoShow();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
