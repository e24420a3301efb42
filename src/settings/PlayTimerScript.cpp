/*
 * Counts the seconds of this run in a routine begun by start(), and joins them to the earlier
 * total in onQuit(). Until then the run stays apart in `playtime`, which is why GetPlayTime logs
 * two figures.
 */
#include "settings/PlayTimerScript.hpp"

#include <climits>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"
#include "settings/PlayTime.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

namespace {

std::string describe(std::int64_t total) {
    const PlayTimeBreakdown b = breakDown(total);
    return std::to_string(b.days) + " Days " + std::to_string(b.hours) + " Hours " +
           std::to_string(b.minutes) + " Minutes " + std::to_string(b.seconds) + " Seconds";
}

}  // namespace

void PlayTimerScript::start() { startRoutine(Playtimer()); }

platform::Routine PlayTimerScript::Playtimer() {
    for (;;) {
        // Waits before counting, so a second is added only once it has passed.
        co_await platform::waitSeconds(1);
        tick();
    }
}

void PlayTimerScript::tick() {
    // Stops at the largest int, since going past it would be signed overflow.
    if (playtime < INT_MAX) ++playtime;
    const PlayTimeBreakdown b = breakDown(playtime);
    seconds = static_cast<int>(b.seconds);
    minutes = static_cast<int>(b.minutes);
    hours = static_cast<int>(b.hours);
    days = static_cast<int>(b.days);
}

// The registry's copy wins over the stored value; with neither at hand the earlier time is 0.
int PlayTimerScript::earlierPlayTime() const {
    if (auto* registry = registryOf(ScriptHolder)) return registry->PlayedTime;
    auto* prefs = engine() ? engine()->service<platform::Prefs>() : nullptr;
    return prefs ? storedPlayTime(*prefs) : 0;
}

void PlayTimerScript::GetPlayTime() {
    platform::Log::info("This Session's Playtime = " + describe(playtime));
    platform::Log::info("Played Time=" + describe(earlierPlayTime()));
}

void PlayTimerScript::onQuit() {
    // Taken before PlayedTime is overwritten, because earlierPlayTime() reads that field: 100
    // earlier and 20 now store 120. `playtime` is not reset, so this must run once per run.
    const int total = addPlayTime(earlierPlayTime(), playtime);
    if (auto* registry = registryOf(ScriptHolder)) registry->PlayedTime = total;
    auto* prefs = engine() ? engine()->service<platform::Prefs>() : nullptr;
    if (!prefs) return;
    prefs->setInt("PlayedTime", total);
    prefs->save();
    platform::Log::info("Played Time=" + std::to_string(prefs->getInt("PlayedTime")));
}

void PlayTimerScript::references(platform::RefVisitor& v) { v.ref("ScriptHolder", ScriptHolder); }

platform::InvokeResult PlayTimerScript::invoke(std::string_view operation, std::string_view) {
    if (operation != "GetPlayTime") return platform::InvokeResult::UnknownOperation;
    GetPlayTime();
    return platform::InvokeResult::Done;
}

}  // namespace game
