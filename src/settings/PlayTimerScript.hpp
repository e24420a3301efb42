#pragma once
// PlayTimerScript: counts the seconds of this run, once a second, and when the game quits adds
// them to the stored total "PlayedTime" (saturating, see PlayTime.hpp). A run that is killed adds
// nothing.
#include <cstdint>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

namespace game {

class PlayTimerScript : public platform::BehaviourOf<PlayTimerScript> {
   public:
    int playtime = 0;
    int seconds = 0, minutes = 0, hours = 0, days = 0;
    platform::SceneObject* ScriptHolder = nullptr;

    void start() override;
    void onQuit() override;
    void GetPlayTime();
    // One more second of play, broken down again.
    void tick();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Routine Playtimer();
    // Seconds played before this run: the registry's copy on the stage, the store elsewhere.
    int earlierPlayTime() const;
};

}  // namespace game
