/*
 * A button that is missing or not interactable does not block closing: the object itself is then
 * switched off.
 */
#include "menus/EscapeCloses.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Button.hpp"

namespace game {

void EscapeCloses::Close() {
    auto* button = closeButton ? closeButton->get<platform::Button>() : nullptr;
    if (button && button->isInteractable())
        button->onClick.invoke();
    else
        object()->setActive(false);
}

}  // namespace game
