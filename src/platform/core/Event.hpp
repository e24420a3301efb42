#pragma once
// Event<Args...>: a list of listeners that controls call when something happens (a click, a new
// value, the end of an edit).
//
//   button->onClick.addListener([&] { ++clicks; });                 // returns an id
//   button->onClick.addListener(panel, [](SceneObject* p) { p->setActive(false); });
//   slider->onValueChanged.addListener([](float v) { ... });
//   button->onClick.addListener(*this, [this] { open(); });         // stops with this behaviour
//   event.removeListener(id);  event.removeAllListeners();  event.invoke(args...);
//
// Listeners run in the order they were added. invoke() walks a snapshot, so a listener may add or
// remove listeners while it runs: one added now first runs on the next invoke, one removed now does
// not run again, not even later in this invoke.
//
// The second form is bound to a target object and gets it as its first argument. Its target is a
// wired reference: the behaviour that owns the event lists it through references(v) by calling
// event.references(v, "onClick"), so a copy made by Scene::instantiate aims a listener whose target
// lay inside the copied tree at the copy of that target. Copying an event copies its listeners
// (their own state, not shared). A targeted listener whose target has been destroyed is skipped.
//
// The owned form belongs to a behaviour: it is skipped once that behaviour's object is destroyed
// or unloaded, so a listener that captured `this` never runs on a behaviour that is gone. Both checks
// go through weak life tokens, never through the pointer, so they hold after the memory is freed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/References.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
   public:
    using Callback = std::function<void(Args...)>;
    using TargetCallback = std::function<void(SceneObject*, Args...)>;

    Event() = default;
    Event(const Event& other) { copyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId addListener(Callback fn) { return add(std::move(fn), nullptr, {}); }
    ListenerId addListener(const Behaviour& owner, Callback fn) {
        const ListenerId id = add(std::move(fn), nullptr, {});
        if (id) {
            entries_.back()->owned = true;
            entries_.back()->owner = owner.lifeToken();
        }
        return id;
    }
    ListenerId addListener(SceneObject* target, TargetCallback fn) { return add({}, target, std::move(fn)); }

    bool removeListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void removeAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    std::size_t listenerCount() const { return entries_.size(); }

    void invoke(Args... args) {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            if (e->plain) {
                if (!e->owned || !e->owner.expired()) e->plain(args...);
            } else if (e->target && !e->targetLife.expired()) {
                e->targeted(e->target, args...);
            }
        }
    }

    // Lists every listener's target under `name`, for copies and the script runner.
    void references(RefVisitor& v, std::string_view name) {
        for (auto& e : entries_) {
            if (!e->targeted) continue;
            SceneObject* before = e->target;
            v.ref(name, e->target);
            // Only a changed target is looked at: the old one may be long freed.
            if (e->target != before)
                e->targetLife = e->target ? e->target->lifeToken() : std::weak_ptr<const void>();
        }
    }
    std::vector<SceneObject*> targets() const {
        std::vector<SceneObject*> out;
        for (const auto& e : entries_)
            if (e->targeted) out.push_back(e->target);
        return out;
    }

   private:
    struct Entry {
        ListenerId id = 0;
        Callback plain;
        SceneObject* target = nullptr;
        std::weak_ptr<const void> targetLife;
        TargetCallback targeted;
        bool owned = false;
        std::weak_ptr<const void> owner;
        bool removed = false;
    };

    ListenerId add(Callback plain, SceneObject* target, TargetCallback targeted) {
        if (!plain && !targeted) return 0;
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->plain = std::move(plain);
        e->target = target;
        if (target) e->targetLife = target->lifeToken();
        e->targeted = std::move(targeted);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }
    void copyFrom(const Event& other) {
        removeAllListeners();
        for (const auto& e : other.entries_) entries_.push_back(std::make_shared<Entry>(*e));
        nextId_ = other.nextId_;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
