/*
 * Splits, reads and adds play time in whole seconds, counting negative input as 0.
 */
#include "settings/PlayTime.hpp"

#include <algorithm>
#include <limits>

#include "platform/system/Prefs.hpp"

namespace game {

PlayTimeBreakdown breakDown(std::int64_t totalSeconds) {
    const std::int64_t t = std::max<std::int64_t>(totalSeconds, 0);
    // 90061 seconds give 1 day, 1 hour, 1 minute and 1 second: 90061 / 3600 is 25, and 25 % 24
    // leaves 1.
    return {t / 86400, (t / 3600) % 24, (t / 60) % 60, t % 60};
}

int storedPlayTime(const platform::Prefs& prefs) { return std::max(prefs.getInt("PlayedTime", 0), 0); }

int addPlayTime(std::int64_t earlier, std::int64_t thisRun) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Each part is clamped first, so the sum cannot overflow 64 bits either.
    const std::int64_t sum =
        std::clamp<std::int64_t>(earlier, 0, kMax) + std::clamp<std::int64_t>(thisRun, 0, kMax);
    return static_cast<int>(std::min(sum, kMax));
}

}  // namespace game
