#pragma once
// AudioDevice: the one SDL_mixer output of the process, opened on first need and kept open until
// the program ends. Clip loading needs it as much as playback does (SDL_mixer decodes files
// straight into the device format), so both go through here rather than each opening their own.
//
// The format is fixed (44.1 kHz, signed 16-bit, stereo) so decoded clips stay valid whatever
// device SDL finds. When the configured driver cannot open, the dummy driver is tried: clips still
// decode and play into nothing, and silent() tells the playback side to say so once.
#include <string>
#include <vector>

namespace platform {

// What a player can do when no sound device opened: `chosen` is SDL_AUDIODRIVER's value (null
// when unset) and `drivers` the sound drivers this SDL has. One clause, without a full stop.
std::string noSoundDeviceFix(const char* chosen, const std::vector<std::string>& drivers);

class AudioDevice {
   public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // True once a device (real or dummy) is open; tries at most once per process.
    static bool open();
    // True when what is open plays into nothing (or nothing could be opened).
    static bool silent();
    // Why the configured driver did not open; empty when it did.
    static const std::string& failure();
    // What to do about that failure, for the environment it happened in; empty when it opened.
    static std::string fix();
};

}  // namespace platform
