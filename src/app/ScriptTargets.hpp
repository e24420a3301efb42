#pragma once
// Script targets: an object's name, a path from a root, or "@Field" for the object that a field of
// the stage registry (the behaviours on "ScriptHolder") refers to. Errors say what was looked for
// and where, so a broken script is quick to mend.
#include <string>

#include "platform/core/Math.hpp"

namespace platform {
class SceneObject;
}
namespace game {
class ActiveItems;
}

namespace app {

class GameHost;

// The stage registry of the scene shown, or null off the stage.
game::ActiveItems* stageRegistry(GameHost& host);
// Taps need a shown object; `query` and `call` also reach hidden ones (query reports whether it shows).
platform::SceneObject* resolveTarget(GameHost& host, const std::string& target, bool hiddenToo = false);
// Where a tap on the object lands, in picture pixels: the centre of a UI element's rectangle as
// last drawn, or the centre of a world object's sprite through the main camera.
platform::Vec2 screenPointOf(GameHost& host, platform::SceneObject* object);
// Why a tap at `at` (its screen point) would not reach the object, as the real hit testing
// decides: it lies off the picture, something else is over it there (a closed panel, a page not
// in view under its clip), or the control it is part of is not interactable. Empty when the tap
// reaches it.
std::string tapRefusal(GameHost& host, platform::SceneObject* object, platform::Vec2 at);

}  // namespace app
