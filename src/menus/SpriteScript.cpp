/*
 * Turns the drawing of the object's own SpriteRenderer on or off, by direct call or by operation
 * name; the object itself stays active, and one without that renderer is left alone.
 */
#include "menus/SpriteScript.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

void SpriteScript::set(bool on) {
    if (auto* sprite = object()->get<platform::SpriteRenderer>()) sprite->setEnabled(on);
}

platform::InvokeResult SpriteScript::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnSpriteOff")
        TurnSpriteOff();
    else if (operation == "TurnSpriteOn")
        TurnSpriteOn();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
