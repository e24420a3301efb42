#pragma once
// Volume: slider positions as the game keeps them, and the decibels the mixer takes.
//
// A position is a number in (0, 1]. A stored value that is not (edited by hand, damaged) is
// clamped: at or below 0, or not finite, it is the slider's minimum; above 1 it is 1. A key of
// another type, or none, reads as the default 0.75 (about -2.5 dB).
#include <optional>
#include <string_view>

namespace platform {
class Prefs;
}

namespace game {

inline constexpr float kDefaultVolume = 0.75f;
// The slider's lowest position: -80 dB, where the mixer is silent.
inline constexpr float kMinVolume = 0.0001f;

float clampVolume(float position);
// 20 log10 of the clamped position, so it is never minus infinity.
float volumeToDecibels(float position);

// The stored position under `key`, clamped; the default when absent or of another type. A value
// that had to be clamped is stored clamped.
float storedVolume(platform::Prefs& prefs, std::string_view key);

}  // namespace game
