#pragma once
// AudioSource: the behaviour that makes a scene object heard. It plays `clip` through the mixer
// group named by `output` (empty for Master) at `volume` (0..1, applied live), once or looping.
//
// Which AudioSystem it plays through: `system` when the content sets it, otherwise its engine's
// AudioSystem service at the moment of playing. With neither, it says so once and stays quiet.
// The backend sees the owner's name as the source name, so a silent backend counts plays per object.
//
// play() (re)starts the clip, replacing what play() started before; playOneShot() layers a sound on
// top and never loops. stop() and isPlaying() cover both. With playOnAwake the clip starts each
// time the source is enabled, and disabling (or destroying, or unloading) the object stops everything
// it plays, in the scene layer's one destroy path, so no sound outlives the object it belongs to.
// A copy (Scene::instantiate) takes the settings, never the sounds already playing.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/core/Behaviour.hpp"

namespace platform {

class AudioSource : public BehaviourOf<AudioSource> {
   public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    // Stops what is still sounding (a scene freed without unloading), so the system must outlive it.
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    std::string output;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    AudioSystem* system = nullptr;

    void play();
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

    void onEnable() override;
    void update() override;
    double updateDueIn() const override;
    void onDisable() override;
    void references(RefVisitor& visitor) override;

   private:
    AudioSystem* audio() const;
    AudioSystem* audioOrComplain();
    std::string sourceName() const;
    VoiceId startVoice(std::shared_ptr<const AudioClip> sound, float level, bool looping);
    void forgetEnded();

    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
    float appliedVolume_ = 1.0f;
    bool complained_ = false;
};

}  // namespace platform
