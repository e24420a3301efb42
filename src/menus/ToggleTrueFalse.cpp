/*
 * Switches ObjectToToggle on or off, by toggling or to a fixed state, through set(), which records
 * the requested state in OpenUI; with no object wired the calls change nothing.
 */
#include "menus/ToggleTrueFalse.hpp"

#include "platform/core/SceneObject.hpp"

namespace game {

void ToggleTrueFalse::start() { OpenUI = ObjectToToggle && ObjectToToggle->activeSelf(); }

void ToggleTrueFalse::ToggleOpen() {
    // The object's live flag decides, not OpenUI: if something else closed it while OpenUI is
    // still true, this opens it.
    if (ObjectToToggle) set(!ObjectToToggle->activeSelf());
}

void ToggleTrueFalse::set(bool open) {
    if (!ObjectToToggle) return;
    OpenUI = open;
    ObjectToToggle->setActive(open);
}

void ToggleTrueFalse::references(platform::RefVisitor& v) {
    v.ref("ObjectToToggle", ObjectToToggle);
    v.value("OpenUI", OpenUI);
}

platform::InvokeResult ToggleTrueFalse::invoke(std::string_view operation, std::string_view) {
    if (operation == "ToggleOpen")
        ToggleOpen();
    else if (operation == "OpenthisUI")
        OpenthisUI();
    else if (operation == "ClosethisUI")
        ClosethisUI();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
