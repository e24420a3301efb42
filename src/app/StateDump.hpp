#pragma once
// The JSON the script runner prints: `state` (the game as a whole) and `query` (one object).
#include <nlohmann/json.hpp>

namespace platform {
class SceneObject;
}

namespace app {

class GameHost;

nlohmann::json gameState(GameHost& host);
nlohmann::json queryObject(GameHost& host, platform::SceneObject* object);

}  // namespace app
