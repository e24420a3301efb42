#pragma once
// PlayTime: seconds played, as the game counts and keeps them.
//
// The total is kept as an int under "PlayedTime". A stored value below 0 (damaged or edited) reads
// as 0. Sums are taken in 64 bits and saturate at the largest int when stored, so however long the
// game is played, or however large a damaged value, the total never wraps round.
#include <cstdint>

namespace platform {
class Prefs;
}

namespace game {

struct PlayTimeBreakdown {
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    bool operator==(const PlayTimeBreakdown&) const = default;
};

// Days count on past a year: the breakdown is of the whole time, unlike a calendar.
PlayTimeBreakdown breakDown(std::int64_t totalSeconds);

// The stored total, 0 when absent, of another type or below 0.
int storedPlayTime(const platform::Prefs& prefs);
// earlier + thisRun, clamped to [0, INT_MAX].
int addPlayTime(std::int64_t earlier, std::int64_t thisRun);

}  // namespace game
