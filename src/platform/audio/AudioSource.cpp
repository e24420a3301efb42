/*
 * Turns a scene object's clip and settings into voices on an AudioSystem. Both play() and
 * playOneShot() go through startVoice(), and the ids it returns are kept here: one in main_, where
 * 0 means none, and the layered ones in oneShots_. Stopping, querying and retuning use those ids,
 * with the system looked up afresh each time.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/References.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {

// The voice ids stay at their defaults, so an id belongs to one source and destroying a copy
// cannot silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : BehaviourOf<AudioSource>(other),
      clip(other.clip),
      output(other.output),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      system(other.system) {}

AudioSource::~AudioSource() {
    if (main_ || !oneShots_.empty()) stop();
}

AudioSystem* AudioSource::audio() const {
    if (system) return system;
    return engine() ? engine()->service<AudioSystem>() : nullptr;
}

AudioSystem* AudioSource::audioOrComplain() {
    AudioSystem* a = audio();
    if (!a && !complained_) {
        complained_ = true;
        Log::error("audio: '" + sourceName() + "' has no audio system to play through");
    }
    return a;
}

std::string AudioSource::sourceName() const {
    return object() ? object()->name() : std::string("AudioSource");
}

// The system is looked up before the clip is checked, so a missing system is reported even for a
// null clip; either one gives 0.
VoiceId AudioSource::startVoice(std::shared_ptr<const AudioClip> sound, float level, bool looping) {
    AudioSystem* a = audioOrComplain();
    if (!a || !sound) return 0;
    return a->play(SoundRequest{sourceName(), std::move(sound), output, level, looping});
}

void AudioSource::forgetEnded() {
    AudioSystem* a = audio();
    std::erase_if(oneShots_, [a](VoiceId v) { return !a || !a->isPlaying(v); });
}

void AudioSource::play() {
    if (AudioSystem* a = audio(); a && main_) a->stop(main_);
    appliedVolume_ = volume;
    main_ = startVoice(clip, volume, loop);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    forgetEnded();
    // The level is fixed at the start, as update() retunes main_ alone: volume 0.5 with a scale of
    // 0.5 plays at 0.25.
    if (VoiceId v = startVoice(std::move(oneShot), volume * volumeScale, false)) oneShots_.push_back(v);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio()) {
        if (main_) a->stop(main_);
        for (VoiceId v : oneShots_) a->stop(v);
    }
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    if (!a) return false;
    if (main_ && a->isPlaying(main_)) return true;
    for (VoiceId v : oneShots_)
        if (a->isPlaying(v)) return true;
    return false;
}

// A source set to play on awake starts whenever it is enabled, not only the first time: a panel
// shown again sounds again.
void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

double AudioSource::updateDueIn() const {
    // The same condition update() tests: a pending volume change asks for the next frame, and
    // otherwise an idle window may sleep.
    return volume != appliedVolume_ && main_ ? 0 : std::numeric_limits<double>::infinity();
}

void AudioSource::update() {
    if (volume == appliedVolume_ || !main_) return;
    appliedVolume_ = volume;
    if (AudioSystem* a = audio()) a->setVolume(main_, volume);
}

void AudioSource::onDisable() { stop(); }

void AudioSource::references(RefVisitor& visitor) {
    visitor.value("output", output);
    visitor.value("volume", volume);
    visitor.value("loop", loop);
    visitor.value("playOnAwake", playOnAwake);
}

}  // namespace platform
