#pragma once
// GotoPlay: the first scene's only work. Before its first frame it changes, at once and with no
// loading screen, to the scene that follows its own in the build.
#include "platform/core/Behaviour.hpp"

namespace game {

class GotoPlay : public platform::BehaviourOf<GotoPlay> {
   public:
    void start() override;
};

}  // namespace game
