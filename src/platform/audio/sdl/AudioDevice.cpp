/*
 * Opens SDL's audio once and keeps the outcome in one function-local static that the public calls
 * read. The configured driver is tried first, then the dummy one. A failure is remembered as well,
 * so later calls repeat the first answer.
 */
#include "platform/audio/sdl/AudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>

namespace platform {
namespace {

struct DeviceState {
    bool tried = false;
    bool open = false;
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
    // Audio must be down first: SDL picks its driver at init, and openMixer() skips init while
    // audio is up. The override priority lets the hint win over the environment.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return openMixer();
}

}  // namespace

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
    // Copied before openDummy(), whose own SDL calls could replace the error text.
    s.failure = SDL_GetError();
    s.open = openDummy();
    return s.open;
}

bool AudioDevice::silent() { return state().silent; }

const std::string& AudioDevice::failure() { return state().failure; }

}  // namespace platform
