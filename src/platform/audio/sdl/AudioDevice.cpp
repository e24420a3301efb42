/*
 * Opens the process's one mixer output in a fixed format and puts a failure into words. open()
 * tries the configured driver, then falls back to the dummy one, and leaves the outcome in a
 * single static DeviceState that silent(), failure() and fix() read. Until open() has run, those
 * report silence and no failure.
 */
#include "platform/audio/sdl/AudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

struct DeviceState {
    bool tried = false;
    bool open = false;
    // Starts true so that it also holds when neither driver opens; only success with the
    // configured driver can clear it.
    bool silent = true;
    std::string failure;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

bool openMixer() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    // No allowed changes: SDL converts behind the scenes, so decoded data never depends on the device.
    if (Mix_OpenAudioDevice(AudioDevice::kSampleRate, AUDIO_S16SYS, AudioDevice::kChannels, 1024, nullptr,
                            0) < 0)
        return false;
    return true;
}

bool openDummy() {
    // The subsystem is shut down first because SDL picks its driver at init; override priority
    // makes the hint win over an SDL_AUDIODRIVER set in the environment.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return openMixer();
}

// The drivers that make a sound: dummy and disk play into nothing.
std::string audibleDrivers(const std::vector<std::string>& drivers) {
    std::string list;
    for (const std::string& d : drivers)
        if (d != "dummy" && d != "disk") list += (list.empty() ? "" : ", ") + d;
    return list;
}

std::vector<std::string> sdlDrivers() {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) drivers.emplace_back(SDL_GetAudioDriver(i));
    return drivers;
}

}  // namespace

std::string noSoundDeviceFix(const char* chosen, const std::vector<std::string>& drivers) {
    const std::string known = audibleDrivers(drivers);
    const std::string oneOf = known.empty() ? std::string() : " (one of: " + known + ")";
    // An empty value counts as unset. With "foo" chosen and the drivers alsa and dummy, the advice
    // is to unset it or set it to one of: alsa, since dummy is filtered out.
    if (chosen && *chosen) {
        const std::string name(chosen);
        if (std::find(drivers.begin(), drivers.end(), name) == drivers.end())
            return "SDL_AUDIODRIVER=" + name + " is not a sound driver of this SDL: unset it" +
                   (known.empty() ? "" : ", or set it to one of: " + known);
        return "the driver SDL_AUDIODRIVER chose (" + name +
               ") found no device: unset SDL_AUDIODRIVER to let SDL try the others" +
               (name == "pulseaudio" || name == "pipewire" ? ", or start the " + name + " sound server" : "");
    }
    const std::string server = "to hear it, start a sound server (the pipewire-pulse or pulseaudio package)";
    return server + " or pick a driver with SDL_AUDIODRIVER" + oneOf;
}

bool AudioDevice::open() {
    DeviceState& s = state();
    if (s.tried) return s.open;
    s.tried = true;
    if (openMixer()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        s.open = true;
        s.silent = driver && std::string_view(driver) == "dummy";
        return true;
    }
    // Copied before the fallback, whose own SDL calls could replace the error text.
    s.failure = SDL_GetError();
    s.open = openDummy();
    return s.open;
}

bool AudioDevice::silent() { return state().silent; }

const std::string& AudioDevice::failure() { return state().failure; }

std::string AudioDevice::fix() {
    if (failure().empty()) return "";
    // Reads the environment, which the dummy hint does not alter, so the advice fits the player's
    // own setting.
    return noSoundDeviceFix(std::getenv("SDL_AUDIODRIVER"), sdlDrivers());
}

}  // namespace platform
