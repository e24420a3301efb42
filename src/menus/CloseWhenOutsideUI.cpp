/*
 * Switches ScreenshotCanvas off on a press, going by what the view's clickedOutside flag says at
 * that moment.
 */
#include "menus/CloseWhenOutsideUI.hpp"

#include "menus/FullScreenScript.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"

namespace game {

void CloseWhenOutsideUI::onPointerDown(const platform::PointerEvent&) {
    auto* input = engine() ? engine()->service<platform::Input>() : nullptr;
    // With no input service the check is skipped and the press counts.
    if (input && !input->primaryWentDownThisFrame()) return;
    auto* view = goWithFullScreenScriptInIt ? goWithFullScreenScriptInIt->get<FullScreenScript>() : nullptr;
    // A missing view or canvas makes the press do nothing.
    if (view && view->clickedOutside && ScreenshotCanvas) ScreenshotCanvas->setActive(false);
}

void CloseWhenOutsideUI::references(platform::RefVisitor& v) {
    v.ref("goWithFullScreenScriptInIt", goWithFullScreenScriptInIt);
    v.ref("ScreenshotCanvas", ScreenshotCanvas);
}

}  // namespace game
