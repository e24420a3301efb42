/*
 * Plays keyframed clips on scene objects, started directly or by a change of a named flag. Enabled
 * animators register in a list kept per engine, and the system walks that list each frame, letting
 * each one move its clip time, pose its targets and fire the events it passed. Event callbacks may
 * switch clips, stop playback or disable animators, so the stepping code holds its own references
 * and checks its state again after each callback.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGroup.hpp"

namespace platform {

namespace {

// Kept per engine, so one engine's frames never advance another's animators.
struct EnabledAnimators {
    std::vector<Animator*> list;
};

void setProperty(SceneObject& o, AnimatedProperty property, float v) {
    Vec3 p = o.localPosition(), s = o.localScale();
    switch (property) {
        case AnimatedProperty::PositionX:
            p.x = v;
            return o.setLocalPosition(p);
        case AnimatedProperty::PositionY:
            p.y = v;
            return o.setLocalPosition(p);
        case AnimatedProperty::PositionZ:
            p.z = v;
            return o.setLocalPosition(p);
        case AnimatedProperty::Rotation:
            return o.setRotation(v);
        case AnimatedProperty::ScaleX:
            s.x = v;
            return o.setLocalScale(s);
        case AnimatedProperty::ScaleY:
            s.y = v;
            return o.setLocalScale(s);
        case AnimatedProperty::GroupAlpha:
            if (auto* g = o.get<UiGroup>()) g->setAlpha(v);
            return;
        case AnimatedProperty::AnchoredX:
        case AnimatedProperty::AnchoredY:
            if (auto* r = o.get<RectTransform>()) {
                Vec2 a = r->anchoredPosition();
                (property == AnimatedProperty::AnchoredX ? a.x : a.y) = v;
                r->setAnchoredPosition(a);
            }
            return;
        // The layout rectangle is divided by the canvas scale to get back to anchored units: a
        // height of 600 at scale 2 is 300, so v = -1 gives y = -300. Before the first layout the
        // height counts as 0, which puts y at 0.
        case AnimatedProperty::AnchoredYOfHeight:
            if (auto* r = o.get<RectTransform>()) {
                const Canvas* c = r->laidOut() ? r->canvas() : nullptr;
                const float h = c && c->scaleFactor() > 0 ? r->lastLayoutRect().h / c->scaleFactor() : 0;
                r->setAnchoredPosition({r->anchoredPosition().x, v * h});
            }
            return;
    }
}

}  // namespace

// enabledList_ is deliberately not copied: a copy that had it set would return early from onEnable
// and never be registered.
Animator::Animator(const Animator& other)
    : BehaviourOf<Animator>(other), parameters_(other.parameters_), speed_(other.speed_) {}

Animator::~Animator() {
    // An animator destroyed while still enabled must leave the list, or the system would reach a
    // dangling pointer.
    if (enabledList_) std::erase(*enabledList_, this);
}

const std::vector<Animator*>& Animator::enabledAnimators(Engine& engine) {
    return engine.part<EnabledAnimators>().list;
}

Animator::Parameter* Animator::find(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find(std::string_view name) const {
    return const_cast<Animator*>(this)->find(name);
}

// Declaring an existing flag again resets its value and keeps its clips, but plays nothing.
void Animator::addBool(std::string name, bool initial) {
    if (Parameter* p = find(name))
        p->value = initial;
    else
        parameters_.push_back({std::move(name), initial, nullptr, nullptr});
}

std::vector<std::string> Animator::parameterNames() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters_) names.push_back(p.name);
    return names;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->value;
}

void Animator::setClip(std::string_view parameter, bool value, std::shared_ptr<const AnimationClip> clip) {
    if (!find(parameter)) addBool(std::string(parameter));
    // Looked up again because addBool may have reallocated the vector. Assigning a clip does not
    // start it, even when the flag already has this value.
    Parameter* p = find(parameter);
    (value ? p->onTrue : p->onFalse) = std::move(clip);
}

void Animator::setBool(std::string_view name, bool value) {
    Parameter* p = find(name);
    if (!p) {
        Log::error("Animator on '" + (object() ? object()->path() : std::string("?")) + "' has no flag '" +
                   std::string(name) + "'");
        return;
    }
    if (p->value == value) return;
    p->value = value;
    // Without a clip for the new value, the flag still changes and whatever was playing carries
    // on.
    if (auto clip = value ? p->onTrue : p->onFalse) play(std::move(clip));
}

void Animator::play(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    time_ = 0;
    playing_ = clip_ != nullptr;
    fresh_ = true;
    // Counts restarts of the same clip too, which comparing clip pointers would miss; fire uses it
    // to notice that a callback called play.
    ++playCount_;
}

void Animator::advance(float deltaTime) {
    if (!playing_ || !clip_) return;
    const std::shared_ptr<const AnimationClip> clip = clip_;  // an event may replace it
    const std::uint64_t play = playCount_;
    const float length = clip->length();
    float from = time_, to = time_ + deltaTime * speed_;
    bool inclusive = std::exchange(fresh_, false);
    if (clip->loop && length > 0) {
        // Wraps as often as the step needs. With length 1, a step from 0.9 to 1.2 fires the events
        // in (0.9, 1], then goes on with [0, 0.2]. Landing exactly on the length does not wrap
        // until the next step.
        for (; to > length; to -= length, from = 0, inclusive = true)
            if (!fire(*clip, from, length, inclusive, play)) return;  // each finished round's events
    } else {
        // A looping clip of length 0 also comes here, since subtracting 0 above would never end.
        to = std::min(to, length);
    }
    time_ = to;
    // Posed before the step's last events, so their callbacks see the targets at the new time.
    pose(*clip, to);
    if (!fire(*clip, from, to, inclusive, play)) return;
    if (!clip->loop && to >= length) playing_ = false;
}

// False when an event switched or stopped the clip, or took the animator away.
bool Animator::fire(const AnimationClip& clip, float from, float to, bool fromInclusive, std::uint64_t play) {
    for (const AnimationEvent& e : clip.events) {
        if (e.time > to) break;
        // A step covers (from, to], so an event on the border of two steps fires once: one at 0.25
        // fires in the step 0 to 0.25 and not in 0.25 to 0.5. The start counts only on a fresh
        // clip or a new round.
        if (e.time < from || (e.time == from && !fromInclusive) || !e.action) continue;
        e.action(*this);
        if (playCount_ != play || !playing_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::pose(const AnimationClip& clip, float time) {
    for (const AnimationTrack& t : clip.tracks) {
        if (t.keys.empty()) continue;
        // The path is looked up at each pose; a track whose child is not found is skipped without
        // an error.
        SceneObject* target = t.path.empty() ? object() : object()->findChild(t.path);
        if (target) setProperty(*target, t.property, t.sample(time));
    }
}

void Animator::onEnable() {
    // A set enabledList_ means already registered, so a second call cannot add the animator twice.
    if (enabledList_ || !engine()) return;
    enabledList_ = &engine()->part<EnabledAnimators>().list;
    enabledList_->push_back(this);
}

void Animator::onDisable() {
    if (enabledList_) std::erase(*enabledList_, this);
    enabledList_ = nullptr;
}

void Animator::references(RefVisitor& v) {
    // The visitor gets the stored value itself, not setBool, so a change made through it would
    // start no clip.
    for (Parameter& p : parameters_) v.value(p.name, p.value);
}

void AnimatorSystem::animate(float deltaTime) {
    if (!engine()) return;
    // Works on a copy because callbacks may change the live list. An animator enabled during this
    // pass first advances on a later one.
    const std::vector<Animator*> due = Animator::enabledAnimators(*engine());
    for (Animator* a : due) {
        const auto& now =
            Animator::enabledAnimators(*engine());  // an earlier one's event may disable this one
        // The pointer is searched for in the live list before it is used, so an animator destroyed
        // by an earlier callback is never dereferenced.
        if (std::find(now.begin(), now.end(), a) != now.end() && a->isActiveAndEnabled())
            a->advance(deltaTime);
    }
}

double AnimatorSystem::nextWakeIn() const {
    if (!engine()) return std::numeric_limits<double>::infinity();
    // A clip held at speed 0 still counts as playing and keeps asking for frames.
    for (const Animator* a : Animator::enabledAnimators(*engine()))
        if (a->isPlaying() && a->isActiveAndEnabled()) return 0;
    return std::numeric_limits<double>::infinity();
}

}  // namespace platform
