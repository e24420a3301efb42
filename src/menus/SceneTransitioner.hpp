#pragma once
// SceneTransitioner: Transition() changes to the scene named sceneToTransitionTo behind the run's
// loading screen. A name that is not in the build is logged and the scene stays; with no loading
// screen the change happens directly; while a change is already loading another does nothing.
#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

class SceneTransitioner : public platform::BehaviourOf<SceneTransitioner> {
   public:
    std::string sceneToTransitionTo;

    void Transition();

    void references(platform::RefVisitor& v) override { v.value("sceneToTransitionTo", sceneToTransitionTo); }
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
