#pragma once
// AnimationClip: keyframed property tracks and timed events, played by an Animator.
//
//   auto open = std::make_shared<platform::AnimationClip>();
//   open->name = "PanelOpen";
//   open->track("", platform::AnimatedProperty::GroupAlpha, {{0, 0}, {0.25f, 1}})
//        .track("Frame", platform::AnimatedProperty::ScaleX, {{0, 0.8f}, {0.25f, 1}})
//        .event(0.25f, "opened", [](platform::Animator& a) { a.object()->get<Panel>()->opened(); });
//
// A track drives one property of the animator's object ("" path) or of a child found by path
// ("Frame/Icon"): local position x/y/z, rotation, local scale x/y, the UiGroup's alpha, or the
// RectTransform's anchored position x/y (or y in units of the element's height as last laid out, so
// one clip slides a panel of any size out of view). Between keys the value is linear; before the first and
// after the last key it holds. The clip lasts until its last key or event unless a length is set;
// it plays once unless `loop` is set. Events get the playing Animator, so a clip shared by copies of
// a template acts on each copy's own objects. Clips are immutable once shared (shared_ptr<const>).
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Animator;

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    ScaleX,
    ScaleY,
    GroupAlpha,
    AnchoredX,
    AnchoredY,
    AnchoredYOfHeight,  // the anchored position's y in units of the element's own height
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // by time
    float sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    std::function<void(Animator&)> action;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    float explicitLength = 0;  // 0: until the last key or event
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time; equal times keep the order they were added in

    AnimationClip& track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    AnimationClip& event(float time, std::string name, std::function<void(Animator&)> action);
    float length() const;
};

}  // namespace platform
