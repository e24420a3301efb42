/*
 * Records what the pointer's enter and exit events report and logs it; the reset in onEnable()
 * logs nothing.
 */
#include "menus/FullScreenScript.hpp"

#include "platform/core/Log.hpp"

namespace game {

void FullScreenScript::note(bool outside) {
    clickedOutside = outside;
    platform::Log::info(outside ? "True" : "False");
}

void FullScreenScript::references(platform::RefVisitor& v) {
    v.ref("ScreenshotCanvas", ScreenshotCanvas);
    v.value("clickedOutside", clickedOutside);
}

}  // namespace game
