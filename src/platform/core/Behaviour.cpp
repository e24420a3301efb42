/*
 * Carries a behaviour through awake, enable, disable and the queueing of its start, and gives it
 * routines and a life token. setEnabled() handles one behaviour's own switch, deliver() a batch of
 * objects whose active state changed; both end in Lifecycle::enable() or disable(), whose flags
 * keep either callback from arriving twice in a row. The engine is reached through the owning
 * object, so a behaviour without an object has none.
 */
#include "platform/core/Behaviour.hpp"

#include <limits>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/detail/Lifecycle.hpp"

namespace platform {

std::string demangledTypeName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : info.name();
    // The buffer from __cxa_demangle comes from malloc and must be freed here, after the copy; on
    // failure it is null, which free() accepts.
    std::free(raw);
    // "game::ActiveItems" -> "ActiveItems": scripts and state dumps use the game's own names.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

Engine* Behaviour::engine() const { return object_ ? object_->engine() : nullptr; }

std::weak_ptr<const void> Behaviour::lifeToken() const {
    // An empty token means already destroyed. Otherwise the shared object is made on first demand,
    // and holders can watch whether it still exists.
    if (destroyed_ || (object_ && object_->destroyed())) return {};
    if (!life_) life_ = std::make_shared<int>(0);
    return life_;
}

void Behaviour::markVisualChange() const {
    if (Engine* e = engine()) {
        e->markVisualChange();
        visualStamp_ = e->visualRevision();
    }
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored even when nothing can be delivered now; a later Lifecycle::enable() reads it once the
    // object is active.
    enabled_ = enabled;
    if (!object_ || !Lifecycle::live(*object_) || !object_->activeInHierarchy()) return;
    if (enabled)
        Lifecycle::enable(*this);
    else
        Lifecycle::disable(*this);
}

double Behaviour::updateDueIn() const { return std::numeric_limits<double>::infinity(); }

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    Engine* engine = this->engine();
    if (!engine || !isActiveAndEnabled()) {
        Log::error(std::string("Coroutine couldn't be started because the game object '") +
                   (object_ ? object_->name() : std::string("?")) + "' is inactive");
        return RoutineHandle();
    }
    return engine->routines().start(this, std::move(routine));
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
    if (Engine* engine = this->engine()) engine->routines().stop(handle);
}

void Behaviour::stopAllRoutines() {
    if (Engine* engine = this->engine()) engine->routines().stopOwnedBy(this);
}

void Lifecycle::enable(Behaviour& b) {
    SceneObject* o = b.object_;
    if (b.destroyed_ || !o->activeInHierarchy()) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
        // awake() may have destroyed this behaviour or deactivated its object, so both are checked
        // again before onEnable().
        if (b.destroyed_ || !o->activeInHierarchy()) return;
    }
    // Tested only after awake(), so a disabled behaviour on an active object is still awoken,
    // once.
    if (!b.enabled_ || b.enableDelivered_) return;
    // Set before the callback, so a nested enable() from inside onEnable() returns early.
    b.enableDelivered_ = true;
    b.onEnable();
    // onEnable() runs again after each disable, but these two flags keep the behaviour from being
    // queued for start a second time.
    if (!b.started_ && !b.startQueued_ && o->scene()) {
        b.startQueued_ = true;
        o->scene()->startQueue_.push_back(&b);
    }
}

void Lifecycle::disable(Behaviour& b) {
    // Without a delivered onEnable() there is no onDisable(), so a behaviour that was never
    // enabled hears nothing.
    if (!b.enableDelivered_) return;
    b.enableDelivered_ = false;
    // As game code expects: routines survive a disabled behaviour but not an inactive object.
    const bool objectGone = b.destroyed_ || !b.object_->activeInHierarchy();
    if (Engine* engine = b.engine(); engine && objectGone) engine->routines().stopOwnedBy(&b);
    b.onDisable();
}

void Lifecycle::deliver(const std::vector<SceneObject*>& changed) {
    if (changed.empty()) return;
    // Holders hear first, while the objects are whole: a drag on one of them ends as a release would.
    std::vector<SceneObject*> off;
    for (SceneObject* o : changed)
        if (!o->activeInHierarchy()) off.push_back(o);
    if (Engine* engine = changed.front()->engine(); engine && !off.empty()) engine->deactivated(off);
    for (SceneObject* o : changed) {
        const std::size_t count = o->behaviours_.size();
        // Callbacks may add or remove behaviours. The count taken up front keeps the loop from
        // chasing appended ones, and the check against the current size stops it if the list
        // shrinks. Activity is read afresh for each behaviour, since an earlier callback may have
        // switched the object.
        for (std::size_t i = 0; i < count && i < o->behaviours_.size(); ++i) {
            Behaviour& b = *o->behaviours_[i];
            if (o->activeInHierarchy())
                enable(b);
            else
                disable(b);
        }
    }
}

bool Lifecycle::live(const SceneObject& o) { return o.scene() && o.scene()->live(); }

}  // namespace platform
