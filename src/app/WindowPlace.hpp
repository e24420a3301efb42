#pragma once
// Where the window stood and how large it was, kept in the preferences between runs. A remembered
// place that the preferences hold damaged (a side too small or too large to be a window of the
// game) counts as none, so the window opens at its usual size instead.
#include <optional>

namespace platform {
class Prefs;
}

namespace app {

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};

std::optional<WindowPlace> rememberedWindowPlace(const platform::Prefs& prefs);
void rememberWindowPlace(platform::Prefs& prefs, const WindowPlace& place);

}  // namespace app
