#pragma once
// HideUIimage: switches off the drawing of every UI image on its object and below it, when created
// and whenever TurnchildImageOff() is called.
#include "platform/core/Behaviour.hpp"

namespace game {

class HideUIimage : public platform::BehaviourOf<HideUIimage> {
   public:
    void awake() override { TurnchildImageOff(); }
    void TurnchildImageOff();
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
