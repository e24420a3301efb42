#pragma once
// Audio: the engine's sound. Include this one header for all of it: clips (AudioClip), the mixer
// and its volume parameters (AudioMixer), the backends (SdlAudioBackend, SilentAudioBackend) and
// the AudioSystem that joins them.
//
// The AudioSystem owns the mixer and uses a backend it is given; whoever creates the engine makes
// the system, picks the backend and sets it as the engine's service (`engine.setService(&audio)`),
// which is how an AudioSource finds it when content did not wire one in.
//
// Each sound plays through a mixer group at a volume in [0, 1]; its gain on the backend is that
// volume times the group's chain gain, and is worked out again for every playing sound whenever a
// mixer volume moves, so a looping track follows the music slider. Call advance() once per frame
// with the frame's time; it also forgets sounds that have ended.
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/sdl/SdlAudioBackend.hpp"
#include "platform/audio/silent/SilentAudioBackend.hpp"

namespace platform {

struct SoundRequest {
    std::string source;  // the scene object's name, for the backend's records
    std::shared_ptr<const AudioClip> clip;
    std::string group;  // mixer group; empty for Master
    float volume = 1.0f;
    bool loop = false;
};

class AudioSystem {
   public:
    explicit AudioSystem(AudioBackend& backend);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    // Stops the sounds it started.
    ~AudioSystem();

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioBackend& backend() const { return backend_; }

    // 0 when nothing plays (no clip, or the backend could not start it).
    VoiceId play(SoundRequest request);
    void setVolume(VoiceId voice, float volume);
    void stop(VoiceId voice);
    void stopAll();
    bool isPlaying(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

    void advance(float seconds);

   private:
    struct Voice {
        std::string group;
        float volume;
    };
    float gainOf(const Voice& voice) const;
    void retune();
    void forgetEnded();
    void checkGroup(const SoundRequest& request);

    AudioBackend& backend_;
    AudioMixer mixer_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::set<std::string, std::less<>> reportedGroups_;
};

}  // namespace platform
