#pragma once
// SdlAudioBackend: plays through SDL_mixer on its own set of channels, one channel per sound.
//
// The device opens on the first play, not before, so a window that never makes a sound never
// opens one. If no real device can be opened, one line says so and the backend goes on playing
// into nothing: the game never fails for want of speakers. Gains above 1 play at full volume,
// since SDL_mixer cannot amplify a channel.
//
// Every playing channel keeps a reference to its clip, so a clip dropped by the game mid-sound is
// freed only after its channel is reused. Destroying the backend halts the channels it started.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace platform {

class SdlAudioBackend : public AudioBackend {
   public:
    explicit SdlAudioBackend(int channels = 32);
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    VoiceId play(const PlayRequest& request) override;
    void setGain(VoiceId voice, float gain) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;

    // Opens the device now if it isn't yet; false when not even a silent one could be opened.
    bool ensureDevice();

   private:
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    int channelOf(VoiceId voice) const;
    int freeChannel() const;

    int wantedChannels_;
    bool deviceTried_ = false;
    bool deviceOpen_ = false;
    std::vector<Channel> channels_;
    std::unordered_map<VoiceId, int> voices_;
    VoiceId next_ = 1;
};

}  // namespace platform
