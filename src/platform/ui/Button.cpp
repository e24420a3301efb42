/*
 * Pointer clicks and the scripted "click" operation pass the same interactable check before
 * onClick fires; the scripted one answers Done even when the check blocks it.
 */
#include "platform/ui/Button.hpp"

namespace platform {

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.invoke();
}

void Button::references(RefVisitor& v) {
    Selectable::references(v);
    onClick.references(v, "onClick");
}

InvokeResult Button::invoke(std::string_view operation, std::string_view) {
    if (operation != "click") return InvokeResult::UnknownOperation;
    if (isInteractable()) onClick.invoke();
    return InvokeResult::Done;
}

}  // namespace platform
