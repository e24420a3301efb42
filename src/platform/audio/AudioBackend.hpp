#pragma once
// AudioBackend: where sounds finally go. The engine's creator picks one and hands it to the
// AudioSystem by reference: SdlAudioBackend in the window, SilentAudioBackend headless and in
// tests. The backend knows nothing of mixer groups; it gets a final linear gain per sound and is
// told again whenever that gain changes.
//
// play() answers a voice id (0 when nothing was started) that the caller uses to retune, stop or
// ask about that one sound. A looping voice lasts until stopped; a one-shot ends with its clip.
// advance() is called once per frame with the frame's time, for backends that keep their own clock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.hpp"

namespace platform {

using VoiceId = std::uint64_t;

struct PlayRequest {
    std::string source;  // who plays it: the scene object's name
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;  // linear, mixer chain times the source's volume
    bool loop = false;
};

class AudioBackend {
   public:
    virtual ~AudioBackend() = default;
    virtual VoiceId play(const PlayRequest& request) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void advance(float seconds) {}
};

}  // namespace platform
