/*
 * A press on the object, counted only in the frame the primary button goes down, hands it to the
 * registry found through ScriptHolder, which brings it to the front; the log then shows the
 * sprite's order after that change.
 */
#include "editing/AddToList.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void AddToList::onPointerDown(const platform::PointerEvent&) {
    auto* engine = platform::Engine::current();
    auto* input = engine ? engine->service<platform::Input>() : nullptr;
    ActiveItems* r = registryOf(ScriptHolder);
    if (!input || !input->primaryWentDownThisFrame() || !r) return;
    platform::Log::info("pressed " + object()->name());
    r->BringToFront(object());
    if (auto* s = object()->get<platform::SpriteRenderer>())
        platform::Log::info("sorting order " + std::to_string(s->sortingOrder()));
}

}  // namespace game
