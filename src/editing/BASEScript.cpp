/*
 * Moves an object in a straight line at even speed, one step per frame.
 */
#include "editing/BASEScript.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void BASEScript::MoveBase() {
    if (target) startRoutine(Glide(target->position()));
}

platform::Routine BASEScript::Glide(platform::Vec3 to) {
    const platform::Vec3 from = object()->position();
    float t = 0;
    for (;;) {
        // Applied before the end test, so the last step uses f = 1; a duration of 0 arrives at
        // once.
        const float f = moveDuration > 0 ? std::min(t / moveDuration, 1.0f) : 1.0f;
        object()->setPosition(from + (to - from) * f);
        if (t >= moveDuration) co_return;
        co_await platform::nextFrame();
        t += engine()->deltaTime();
    }
}

}  // namespace game
