#pragma once
// Animator: plays clips chosen by named bool flags, as simple state machines do.
//
//   auto* animator = panel->add<platform::Animator>();
//   animator->setClip("Open", true, openClip);     // declares the flag "Open" (false) as well
//   animator->setClip("Open", false, closeClip);
//   animator->setBool("Open", true);               // plays openClip from its start
//
//   platform::AnimatorSystem animators;
//   engine.addSystem(&animators);                  // advances every enabled animator in step 5
//
// Each (flag, value) pair may have a clip. Changing a flag starts the clip for its new value from
// the start, replacing whatever played; setting a flag to the value it has changes nothing, and an
// unknown flag is logged as an error. While an animator is active and enabled, the system advances
// it by the frame's time (times speed()): it poses the tracks' targets for the new clip time and
// calls the events whose time the step crossed, in time order (an event at 0 fires on the first
// step). A clip that does not loop stops at its end, posed at its last keys; isPlaying() turns
// false there. An event may switch or stop the clip: the rest of that step is then dropped. Copies
// share the clips and keep the flags, but start with nothing playing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"

namespace platform {

class Animator : public BehaviourOf<Animator> {
   public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    void addBool(std::string name, bool initial = false);
    bool hasParameter(std::string_view name) const { return find(name) != nullptr; }
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // Every flag in the order it was declared.
    std::vector<std::string> parameterNames() const;
    void setClip(std::string_view parameter, bool value, std::shared_ptr<const AnimationClip> clip);

    void play(std::shared_ptr<const AnimationClip> clip);
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float currentClipTime() const { return time_; }
    const AnimationClip* currentClip() const { return clip_.get(); }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void advance(float deltaTime);

    void onEnable() override;
    void onDisable() override;
    void references(RefVisitor& v) override;

    // The animators of `engine` that are enabled in a live scene, in the order they were enabled.
    static const std::vector<Animator*>& enabledAnimators(Engine& engine);

   private:
    struct Parameter {
        std::string name;
        bool value = false;
        std::shared_ptr<const AnimationClip> onTrue, onFalse;
    };
    Parameter* find(std::string_view name);
    const Parameter* find(std::string_view name) const;
    bool fire(const AnimationClip& clip, float from, float to, bool fromInclusive, std::uint64_t play);
    void pose(const AnimationClip& clip, float time);

    std::vector<Parameter> parameters_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    bool fresh_ = false;  // no step taken yet: events at time 0 are due
    std::uint64_t playCount_ = 0;
    std::vector<Animator*>* enabledList_ = nullptr;  // the engine's list while enabled
};

class AnimatorSystem : public EngineSystem {
   public:
    void animate(float deltaTime) override;
    double nextWakeIn() const override;  // 0 while any clip plays
};

}  // namespace platform
