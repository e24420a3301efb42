#pragma once
// QuiScript: the Leave button. QuitGame() asks the desktop to end the game, which runs every
// behaviour's quit step (the play time is added there) before the window closes.
#include "platform/core/Behaviour.hpp"

namespace game {

class QuiScript : public platform::BehaviourOf<QuiScript> {
   public:
    void QuitGame();
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
