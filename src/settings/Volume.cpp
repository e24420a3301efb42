#include "settings/Volume.hpp"

#include <cmath>
#include <string>

#include "platform/system/Prefs.hpp"

namespace game {

float clampVolume(float position) {
    if (!std::isfinite(position) || position <= kMinVolume) return kMinVolume;
    return position > 1.0f ? 1.0f : position;
}

float volumeToDecibels(float position) { return 20.0f * std::log10(clampVolume(position)); }

float storedVolume(platform::Prefs& prefs, std::string_view key) {
    // getFloat() answers its default for a key of another type, and NaN is no float a key holds.
    const float stored = prefs.getFloat(key, std::nanf(""));
    if (std::isnan(stored)) return kDefaultVolume;
    const float clamped = clampVolume(stored);
    if (clamped != stored) prefs.setFloat(key, clamped);
    return clamped;
}

}  // namespace game
