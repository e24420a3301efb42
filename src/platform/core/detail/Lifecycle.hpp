#pragma once
// Internal to the scene layer: the lifecycle is written once here and every change (activation,
// re-parenting, enabling, creation, destroy) goes through these few functions.
#include <vector>

namespace platform {

class Behaviour;
class SceneObject;

struct Lifecycle {
    // Awake if needed, then onEnable if enabled; queues start(). Checks state at call time, since
    // an earlier callback in the same walk may have changed it.
    static void enable(Behaviour& b);
    static void disable(Behaviour& b);
    // Delivers enable/disable to every behaviour of the objects whose state changed.
    static void deliver(const std::vector<SceneObject*>& changed);
    static bool live(const SceneObject& o);
};

}  // namespace platform
