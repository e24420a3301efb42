/*
 * Keeps groups in a flat vector where a child refers to its parent by index, and finds groups and
 * parameters by linear search on their names. A group is appended after its parent has been found,
 * so a parent's index is smaller than its child's and the walk in gain() ends at the root, index
 * 0. Nothing is removed, so stored indices stay valid.
 */
#include "platform/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace platform {

float AudioMixer::decibelsToGain(float dB) {
    // The floor is a true zero; the formula alone would leave 0.0001 at -80 dB. -20 dB gives 0.1,
    // and 20 dB or more gives 10.
    if (dB <= kSilentDb) return 0.0f;
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

AudioMixer::AudioMixer() { groups_.push_back(Group{std::string(kMaster), -1}); }

int AudioMixer::find(std::string_view group) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return static_cast<int>(i);
    return -1;
}

const AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) const {
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::addGroup(std::string name, std::string_view parent) {
    const int parentIndex = find(parent);
    if (parentIndex < 0 || hasGroup(name)) return false;
    groups_.push_back(Group{std::move(name), parentIndex});
    return true;
}

bool AudioMixer::exposeParameter(std::string param, std::string_view group) {
    const int index = find(group);
    if (index < 0 || parameter(param)) return false;
    params_.push_back(Parameter{std::move(param), index});
    return true;
}

bool AudioMixer::setFloat(std::string_view param, float dB) {
    const Parameter* p = parameter(param);
    if (!p) return false;
    // std::clamp would let NaN through, and as NaN equals nothing, every repeat would count as a
    // change and gain() would return NaN.
    if (std::isnan(dB)) {
        Log::error("audio: ignoring a volume that is not a number for '" + std::string(param) + "'");
        return false;
    }
    float& current = groups_[p->group].dB;
    const float clamped = std::clamp(dB, kSilentDb, kMaxDb);
    // Compared after clamping, so asking for 30 dB on a group already at 20 succeeds without
    // calling the listener.
    if (clamped == current) return true;
    current = clamped;
    if (onChange_) onChange_();
    return true;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> names;
    for (const Parameter& p : params_) names.push_back(p.name);
    return names;
}

bool AudioMixer::getFloat(std::string_view param, float& dB) const {
    const Parameter* p = parameter(param);
    if (!p) return false;
    dB = groups_[p->group].dB;
    return true;
}

float AudioMixer::gain(std::string_view group) const {
    int index = find(group);
    if (index < 0) index = 0;
    float product = 1.0f;
    // A group at -20 dB under a Master at -20 dB gives 0.1 * 0.1 = 0.01; one silent group on the
    // way up makes it 0.
    for (; index >= 0; index = groups_[index].parent) product *= decibelsToGain(groups_[index].dB);
    return product;
}

}  // namespace platform
