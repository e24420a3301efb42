#pragma once
// SilentAudioBackend: plays nothing and remembers everything. Headless runs and tests use it to see
// what the game would have sounded: per source name, how many times it played and the last gain it
// was given (a retune of a playing sound counts as the last gain too). record() gives the play
// counts as JSON, {"SourceName": count, ...}, for state dumps.
//
// Time is the frames' time passed to advance(): a one-shot stops sounding once its clip's length
// has gone by, a looping voice only when stopped, so isPlaying() answers as the real device would
// and every run is repeatable.
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.hpp"

namespace platform {

class SilentAudioBackend : public AudioBackend {
   public:
    VoiceId play(const PlayRequest& request) override;
    void setGain(VoiceId voice, float gain) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(float seconds) override;

    int plays(std::string_view source) const;
    std::optional<float> lastGain(std::string_view source) const;
    std::optional<float> voiceGain(VoiceId voice) const;  // while it sounds
    std::size_t playingCount() const { return voices_.size(); }
    int totalPlays() const;
    nlohmann::json record() const;
    // Forgets counts and stops every voice.
    void clear();

   private:
    struct Voice {
        std::string source;
        double remaining;  // seconds; ignored when looping
        bool loop;
        float gain;
    };
    struct Tally {
        int plays = 0;
        float lastGain = 0;
    };
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, Tally, std::less<>> tallies_;
    VoiceId next_ = 1;
};

}  // namespace platform
