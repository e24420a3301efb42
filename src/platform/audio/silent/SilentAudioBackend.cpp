/*
 * Simulates playback with two maps: voices_ holds what is sounding now and shrinks as advance()
 * counts clips down, while tallies_ keeps per-source totals that outlive the voices. Ids come from
 * a counter that clear() leaves running, so an id from before a clear cannot name a later voice.
 */
#include "platform/audio/silent/SilentAudioBackend.hpp"

#include <nlohmann/json.hpp>

namespace platform {

VoiceId SilentAudioBackend::play(const PlayRequest& request) {
    Tally& tally = tallies_[request.source];
    ++tally.plays;
    tally.lastGain = request.gain;
    // A null clip is treated as an empty one: the play is tallied and still gets a nonzero id.
    const double length = request.clip ? request.clip->length() : 0.0;
    const VoiceId id = next_++;
    // An empty one-shot is over as soon as it starts; it still counts as played.
    if (request.loop || length > 0)
        voices_.emplace(id, Voice{request.source, length, request.loop, request.gain});
    return id;
}

void SilentAudioBackend::setGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.gain = gain;
    // The tally is there already: play() makes it before the voice, and clear() empties both maps
    // together.
    tallies_[it->second.source].lastGain = gain;
}

void SilentAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudioBackend::isPlaying(VoiceId voice) const { return voices_.contains(voice); }

void SilentAudioBackend::advance(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A 0.5 s one-shot has about 0.2 s left after advance(0.3) and is erased by a second such
        // call.
        if (!v.loop) v.remaining -= seconds;
        it = !v.loop && v.remaining <= 0 ? voices_.erase(it) : std::next(it);
    }
}

int SilentAudioBackend::plays(std::string_view source) const {
    // find() leaves the map as it was for an unknown source, where operator[] would add an entry
    // that record() would then show.
    auto it = tallies_.find(source);
    return it == tallies_.end() ? 0 : it->second.plays;
}

std::optional<float> SilentAudioBackend::lastGain(std::string_view source) const {
    auto it = tallies_.find(source);
    if (it == tallies_.end()) return std::nullopt;
    return it->second.lastGain;
}

std::optional<float> SilentAudioBackend::voiceGain(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.gain;
}

int SilentAudioBackend::totalPlays() const {
    int total = 0;
    for (const auto& [source, tally] : tallies_) total += tally.plays;
    return total;
}

nlohmann::json SilentAudioBackend::record() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [source, tally] : tallies_) out[source] = tally.plays;
    return out;
}

void SilentAudioBackend::clear() {
    voices_.clear();
    tallies_.clear();
}

}  // namespace platform
