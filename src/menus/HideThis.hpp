#pragma once
// HideThis: an object that the scene keeps switched on for building but that starts hidden.
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

class HideThis : public platform::BehaviourOf<HideThis> {
   public:
    void awake() override { object()->setActive(false); }
};

}  // namespace game
