/*
 * Turns a press on an undraggable item into a move to the front of the registry's stage list,
 * followed by the per-click update only if the order changed.
 */
#include "stage/AddToList.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void AddToList::onPointerDown(const platform::PointerEvent&) {
    auto* engine = this->engine();
    auto* input = engine ? engine->service<platform::Input>() : nullptr;
    ActiveItems* r = registryOf(ScriptHolder);
    if (!input || !input->primaryWentDownThisFrame() || !r) return;
    platform::Log::info("pressed " + object()->name());
    // Must be read before BringToFront changes the list. An empty list counts as not at the front,
    // and front() is not called on it.
    const bool atFront =
        !r->PlayerSelectedActiveItem.empty() && r->PlayerSelectedActiveItem.front() == object();
    r->BringToFront(object());
    // Coming forward changes how she is drawn, so undo must reach back past it.
    if (!atFront) r->ThingsThatUpdateEveryClick();
    if (auto* s = object()->get<platform::SpriteRenderer>())
        platform::Log::info("sorting order " + std::to_string(s->sortingOrder()));
}

}  // namespace game
