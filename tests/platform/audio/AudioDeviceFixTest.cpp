/*
 * Checks the advice text given when no sound device opens, by searching it for phrases that must
 * or must not appear. A table drives one call per case with a chosen driver and a fixed driver
 * list; a second test covers a list with nothing audible in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/sdl/AudioDevice.hpp"

namespace {

// What the line about a missing sound device tells the player depends on what chose the driver.
TEST(NoSoundDeviceFix, FollowsWhatChoseTheDriver) {
    // The last two make no audible sound, so the advice must not offer them: the expected
    // "pipewire, pulseaudio, alsa)" closes its bracket straight after alsa.
    const std::vector<std::string> drivers = {"pipewire", "pulseaudio", "alsa", "disk", "dummy"};
    struct Case {
        const char* what;
        const char* chosen;
        std::vector<std::string> has;     // each in the fix
        std::vector<std::string> hasNot;  // none in the fix
    };
    const Case cases[] = {
        {"nothing chose: a sound server is missing",
         nullptr,
         {"start a sound server", "pipewire-pulse", "pulseaudio package", "SDL_AUDIODRIVER",
          "pipewire, pulseaudio, alsa)"},
         {"unset", "disk", "dummy"}},
        {"an empty choice counts as none", "", {"start a sound server"}, {"unset"}},
        {"a driver this SDL lacks",
         "nonsense",
         {"SDL_AUDIODRIVER=nonsense is not a sound driver", "unset it", "one of: pipewire, pulseaudio, alsa"},
         {"start a sound server", "disk", "dummy"}},
        {"a driver that found no device",
         "alsa",
         {"SDL_AUDIODRIVER chose (alsa) found no device", "unset SDL_AUDIODRIVER"},
         {"sound server", "one of"}},
        {"a sound server's driver that found no server",
         "pulseaudio",
         {"(pulseaudio) found no device", "unset SDL_AUDIODRIVER", "start the pulseaudio sound server"},
         {"one of"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fix = platform::noSoundDeviceFix(c.chosen, drivers);
        for (const std::string& text : c.has)
            EXPECT_NE(fix.find(text), std::string::npos) << text << " in: " << fix;
        // Short phrases rule out more wordings: for alsa, "sound server" bars any advice about
        // servers, not just "start a sound server".
        for (const std::string& text : c.hasNot)
            EXPECT_EQ(fix.find(text), std::string::npos) << text << " in: " << fix;
    }
}

// With both drivers filtered out there is nothing to offer, so the "one of" part must go entirely
// and not end in an empty list.
TEST(NoSoundDeviceFix, ListsNoDriverWhenThisSdlHasOnlySilentOnes) {
    const std::string fix = platform::noSoundDeviceFix("nonsense", {"disk", "dummy"});
    EXPECT_NE(fix.find("unset it"), std::string::npos) << fix;
    EXPECT_EQ(fix.find("one of"), std::string::npos) << fix;
}

}  // namespace
