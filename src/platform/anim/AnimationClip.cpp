/*
 * Builds clips out of keyframe tracks and timed events, and works out a track's value at a given
 * time. The builder methods keep keys and events in time order, and sampling, the clip length and
 * event playback all rely on that order.
 */
#include "platform/anim/AnimationClip.hpp"

#include <algorithm>

namespace platform {

float AnimationTrack::sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time; the early returns guarantee a neighbour on
    // both sides. Keys {0, 0.8} and {0.25, 1} at 0.125 give 0.9.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

AnimationClip& AnimationClip::track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string eventName,
                                    std::function<void(Animator&)> action) {
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, {time, std::move(eventName), std::move(action)});
    return *this;
}

float AnimationClip::length() const {
    // A set length wins even when it is shorter than the tracks, so an Animator never reaches keys
    // or events beyond it.
    if (explicitLength > 0) return explicitLength;
    float end = 0;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

}  // namespace platform
