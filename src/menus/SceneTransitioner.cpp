/*
 * Checks the target's build index before anything else, then hands an asynchronous load to the
 * loading screen, whose frames carry it through.
 */
#include "menus/SceneTransitioner.hpp"

#include "menus/LoadingScreen.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void SceneTransitioner::Transition() {
    platform::Engine* e = engine();
    if (!e) return;
    platform::SceneManager& scenes = e->scenes();
    if (scenes.buildIndexOf(sceneToTransitionTo) < 0) {
        platform::Log::error("Scene change: there is no scene \"" + sceneToTransitionTo + "\" in the build");
        return;
    }
    LoadingScreen* loading = LoadingScreen::Instance(e);
    if (!loading) {
        platform::Log::info("Scene change: no loading screen, changing to " + sceneToTransitionTo +
                            " directly");
        scenes.loadScene(sceneToTransitionTo);
        return;
    }
    if (loading->isLoading) return;  // the first change is already under way
    // The load is created only after the isLoading test, so a second call during a change, such as
    // a double tap, starts no second load.
    loading->Show(scenes.loadSceneAsync(sceneToTransitionTo));
}

platform::InvokeResult SceneTransitioner::invoke(std::string_view operation, std::string_view) {
    if (operation != "Transition") return platform::InvokeResult::UnknownOperation;
    Transition();
    // Done means the operation was recognised, not that the scene changed: a name missing from the
    // build also ends here.
    return platform::InvokeResult::Done;
}

}  // namespace game
