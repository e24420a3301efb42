#pragma once
// ShowThis: shows its own object before its first frame.
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

class ShowThis : public platform::BehaviourOf<ShowThis> {
   public:
    void start() override { object()->setActive(true); }
};

}  // namespace game
