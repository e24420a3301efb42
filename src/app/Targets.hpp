#pragma once
// Script targets: an object's name, a path from a root, or "@Field" for the object that a field of
// the stage registry (the behaviours on "ScriptHolder") refers to. Errors say what was looked for
// and where, so a broken script is quick to mend.
#include <string>

#include "platform/core/Math.hpp"

namespace platform {
class SceneObject;
}

namespace app {

class GameHost;

// Taps need a shown object; `query` and `call` also reach hidden ones (query reports whether it shows).
platform::SceneObject* resolveTarget(GameHost& host, const std::string& target, bool hiddenToo = false);
// Where a tap on the object lands, in picture pixels: the centre of a UI element's rectangle as
// last drawn, or the centre of a world object's sprite through the main camera.
platform::Vec2 screenPointOf(GameHost& host, platform::SceneObject* object);

}  // namespace app
