/*
 * Starts sounds on a backend and remembers each live voice's group and own volume, so that its
 * gain can be worked out again when the mixer changes. Ended voices are dropped before each new
 * sound and on each advance; controls given the id of a dropped voice do nothing.
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace platform {
namespace {

// NaN needs its own case because clamp would let it through.
float unitVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

AudioSystem::AudioSystem(AudioBackend& backend) : backend_(backend) {
    mixer_.setListener([this] { retune(); });
}

AudioSystem::~AudioSystem() { stopAll(); }

float AudioSystem::gainOf(const Voice& voice) const { return voice.volume * mixer_.gain(voice.group); }

void AudioSystem::retune() {
    for (const auto& [id, voice] : voices_) backend_.setGain(id, gainOf(voice));
}

void AudioSystem::forgetEnded() {
    std::erase_if(voices_, [this](const auto& entry) { return !backend_.isPlaying(entry.first); });
}

void AudioSystem::checkGroup(const SoundRequest& request) {
    if (request.group.empty() || mixer_.hasGroup(request.group)) return;
    // insert reports whether the name was new, so each missing group is logged once.
    if (!reportedGroups_.insert(request.group).second) return;
    Log::error("audio: no mixer group '" + request.group + "' for '" + request.source +
               "'; it plays through Master");
}

VoiceId AudioSystem::play(SoundRequest request) {
    if (!request.clip) return 0;
    forgetEnded();
    checkGroup(request);
    // Moves the group name out of the request, so checkGroup has to run before this.
    Voice voice{request.group.empty() ? std::string(AudioMixer::kMaster) : std::move(request.group),
                unitVolume(request.volume)};
    const VoiceId id = backend_.play(
        PlayRequest{std::move(request.source), std::move(request.clip), gainOf(voice), request.loop});
    // A sound that is already over is not stored, though its id is still returned.
    if (id != 0 && backend_.isPlaying(id)) voices_.emplace(id, std::move(voice));
    return id;
}

void AudioSystem::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = unitVolume(volume);
    backend_.setGain(voice, gainOf(it->second));
}

void AudioSystem::stop(VoiceId voice) {
    if (voices_.erase(voice)) backend_.stop(voice);
}

void AudioSystem::stopAll() {
    for (const auto& [id, voice] : voices_) backend_.stop(id);
    voices_.clear();
}

bool AudioSystem::isPlaying(VoiceId voice) const {
    return voices_.contains(voice) && backend_.isPlaying(voice);
}

void AudioSystem::advance(float seconds) {
    // The backend moves first, so sounds that end in this step are forgotten at once.
    backend_.advance(seconds);
    forgetEnded();
}

}  // namespace platform
