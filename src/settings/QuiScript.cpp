/*
 * Ends the game when the quit operation arrives by name through invoke().
 */
#include "settings/QuiScript.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/system/Services.hpp"

namespace game {

void QuiScript::QuitGame() {
    platform::Log::info("Leaving the game");
    // The engine's own quit() is the fallback for when it has no Services; without an engine,
    // nothing happens.
    if (auto* services = engine() ? engine()->service<platform::Services>() : nullptr)
        services->quit();
    else if (engine())
        engine()->quit();
}

platform::InvokeResult QuiScript::invoke(std::string_view operation, std::string_view) {
    if (operation != "QuitGame") return platform::InvokeResult::UnknownOperation;
    QuitGame();
    return platform::InvokeResult::Done;
}

}  // namespace game
