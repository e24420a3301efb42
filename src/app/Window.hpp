#pragma once
// The game in a real window: SDL2 for the window, mouse, touch and keyboard, and for showing the
// frame the renderer composed. The picture keeps its portrait shape and is scaled to the window,
// with bars on the sides that don't fit; pointer positions are mapped back into the picture.
#include "app/GameHost.hpp"

namespace app {

// Runs until the player closes the window or the game quits; returns the exit status.
int runWindow(HostConfig config);

}  // namespace app
