/*
 * Finds its own scene's index in the build and loads the next one, or logs an error and stays.
 */
#include "menus/GotoPlay.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void GotoPlay::start() {
    platform::Engine* e = engine();
    if (!e) return;
    platform::SceneManager& scenes = e->scenes();
    const int next = scenes.buildIndexOf(object()->scene()->name()) + 1;
    // A scene not in the build has a negative index, so -1 gives 0 here; the last of three scenes
    // gives 3.
    if (next <= 0 || next >= scenes.sceneCountInBuild()) {
        platform::Log::error("Scene change: no scene follows " + object()->scene()->name() + " in the build");
        return;
    }
    scenes.loadScene(next);
}

}  // namespace game
