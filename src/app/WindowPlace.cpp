/*
 * Keeps the window's position and size as four integer preferences and takes them back all or
 * nothing: one missing or out-of-range number discards the whole place.
 */
#include "app/WindowPlace.hpp"

#include "platform/system/Prefs.hpp"

namespace app {

namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
// The smallest window the command line takes, and a side no display has.
constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 16384;
// Farther out than any desktop of displays reaches.
constexpr int kMaxOffset = 65536;

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

std::optional<WindowPlace> rememberedWindowPlace(const platform::Prefs& prefs) {
    for (const char* key : {kX, kY, kWidth, kHeight})
        if (!prefs.hasKey(key)) return std::nullopt;
    // A coordinate falls back to 65537, one past the limit, so the check below refuses it; 0 would
    // pass as a real position.
    const WindowPlace place{prefs.getInt(kX, kMaxOffset + 1), prefs.getInt(kY, kMaxOffset + 1),
                            prefs.getInt(kWidth), prefs.getInt(kHeight)};
    if (!within(place.width, kMinWidth, kMaxSide) || !within(place.height, kMinHeight, kMaxSide))
        return std::nullopt;
    // Negative coordinates are valid, as on a display left of the main one: -1920 passes, -70000
    // does not.
    if (!within(place.x, -kMaxOffset, kMaxOffset) || !within(place.y, -kMaxOffset, kMaxOffset))
        return std::nullopt;
    return place;
}

void rememberWindowPlace(platform::Prefs& prefs, const WindowPlace& place) {
    prefs.setInt(kX, place.x);
    prefs.setInt(kY, place.y);
    prefs.setInt(kWidth, place.width);
    prefs.setInt(kHeight, place.height);
}

}  // namespace app
