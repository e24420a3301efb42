#pragma once
// RateOurApp: once the play time of all runs reaches SecondsToMeet, CheckIfRequirementsMet() shows
// the rating card, at most once ever ("RateOurApp.nevershowthisagain"). Its rate button opens the
// game's store page, an https:// link that the content holds (never the preferences, which a
// player can edit); any other link is refused and a failed open is logged.
//
// On the stage the earlier play time is the registry's; on the start screen, which has no
// registry, it is read from the store.
#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

class RateOurApp : public platform::BehaviourOf<RateOurApp> {
   public:
    static constexpr const char* kShownKey = "RateOurApp.nevershowthisagain";

    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* RateGameCanvas = nullptr;
    int SecondsToMeet = 65;
    int nevershowthisagain = 0;
    bool startscreen = false;
    std::string storePage;

    void CheckIfRequirementsMet();
    void RateTheApp();
    // The card's other button: not now.
    void ClosePrompt();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    long long totalPlayTime() const;
};

}  // namespace game
