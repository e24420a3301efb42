/*
 * Decides from the summed play time whether the rating card appears, and carries out the card's
 * buttons. The check, the store link and the closing each arrive by name through invoke(). The
 * mark that the card was shown is kept in the preferences, so it outlasts the run.
 */
#include "settings/RateOurApp.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Services.hpp"
#include "settings/PlayTime.hpp"
#include "settings/PlayTimerScript.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

long long RateOurApp::totalPlayTime() const {
    auto* prefs = engine() ? engine()->service<platform::Prefs>() : nullptr;
    auto* registry = registryOf(ScriptHolder);
    const int earlier = registry ? registry->PlayedTime : (prefs ? storedPlayTime(*prefs) : 0);
    auto* timer = ScriptHolder ? ScriptHolder->get<PlayTimerScript>() : nullptr;
    return addPlayTime(earlier, timer ? timer->playtime : 0);
}

void RateOurApp::CheckIfRequirementsMet() {
    auto* prefs = engine() ? engine()->service<platform::Prefs>() : nullptr;
    // Without preferences the mark can be neither read nor kept, so the card stays hidden.
    if (!prefs) return;
    nevershowthisagain = prefs->getInt(kShownKey, 0);
    if (nevershowthisagain != 0) return;
    // With the default of 65, a total of 64 leaves the card hidden and unmarked, and 65 shows it.
    if (totalPlayTime() < SecondsToMeet) return;
    if (RateGameCanvas) RateGameCanvas->setActive(true);
    nevershowthisagain = 1;
    prefs->setInt(kShownKey, 1);
    // Saved at once, so a run that ends badly later does not bring the card back.
    prefs->save();
}

void RateOurApp::RateTheApp() {
    auto* services = engine() ? engine()->service<platform::Services>() : nullptr;
    if (!storePage.starts_with("https://")) {
        platform::Log::error("Rating: the store page \"" + storePage + "\" is not an https:// link");
    } else if (!services || !services->openUrl(storePage)) {
        platform::Log::error("Rating: could not open the store page " + storePage);
    }
    // On the start screen the card stays open; elsewhere it closes, even when the link was
    // refused.
    if (!startscreen) ClosePrompt();
}

void RateOurApp::ClosePrompt() {
    if (RateGameCanvas) RateGameCanvas->setActive(false);
}

void RateOurApp::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("RateGameCanvas", RateGameCanvas);
}

platform::InvokeResult RateOurApp::invoke(std::string_view operation, std::string_view) {
    if (operation == "CheckIfRequirementsMet")
        CheckIfRequirementsMet();
    else if (operation == "RateTheApp")
        RateTheApp();
    else if (operation == "ClosePrompt")
        ClosePrompt();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
