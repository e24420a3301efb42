#pragma once
// AudioMixer: the tree of groups every sound is routed through, and the volume knobs on it.
//
// A mixer starts with one group, "Master"; whoever builds it adds the others under a parent
// ("Music" and "SFX" under "Master") and exposes a group's volume under a parameter name of their
// choosing ("MusicVol"). Volumes are in decibels, clamped to [-80, 20]; -80 is silence. A group's
// effective gain is the product of 10^(dB/20) from the group up to Master, so turning Master down
// turns everything down.
//
// setFloat/getFloat answer false for a parameter that was never exposed, leaving everything as it
// was, so settings code can probe without crashing. Every change that moves a volume calls the
// change listener (the AudioSystem uses it to retune sounds that are already playing).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer {
   public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    static constexpr std::string_view kMaster = "Master";

    // 0 at or below kSilentDb; the clamped dB otherwise.
    static float decibelsToGain(float dB);

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;  // the listener points back at its owner
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False (and nothing added) for a taken name or an unknown parent.
    bool addGroup(std::string name, std::string_view parent = kMaster);
    bool hasGroup(std::string_view name) const { return find(name) >= 0; }
    // False for a taken parameter name or an unknown group.
    bool exposeParameter(std::string param, std::string_view group);

    bool setFloat(std::string_view param, float dB);
    bool getFloat(std::string_view param, float& dB) const;
    // The exposed parameters in the order they were exposed.
    std::vector<std::string> parameterNames() const;

    // Linear gain down the chain; an unknown group is heard through Master.
    float gain(std::string_view group) const;

    void setListener(std::function<void()> onChange) { onChange_ = std::move(onChange); }

   private:
    struct Group {
        std::string name;
        int parent;  // -1 for Master
        float dB = 0;
    };
    struct Parameter {
        std::string name;
        int group;
    };
    int find(std::string_view group) const;
    const Parameter* parameter(std::string_view name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> params_;
    std::function<void()> onChange_;
};

}  // namespace platform
