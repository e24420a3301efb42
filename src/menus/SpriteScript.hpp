#pragma once
// SpriteScript: stops and starts the drawing of its own sprite.
#include "platform/core/Behaviour.hpp"

namespace game {

class SpriteScript : public platform::BehaviourOf<SpriteScript> {
   public:
    void TurnSpriteOff() { set(false); }
    void TurnSpriteOn() { set(true); }
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void set(bool on);
};

}  // namespace game
