/*
 * Advances one clock per frame and runs scenes, plugged-in systems and routines against it in a
 * fixed order, then works out how long a window may sleep before the next frame. Time and frame
 * number are set first, so every step of a frame sees the same values. The visual revision read at
 * both ends of a frame feeds nextWakeIn(). Deactivations and destroys are passed on to the
 * holders, which include each added system.
 */
#include "platform/core/Engine.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {

Engine::Engine() : scenes_(*this) {}

EngineSystem::~EngineSystem() {
    if (engine_) engine_->removeSystem(this);
}

// Systems let go first: a system may outlive its engine, and a teardown is no time for callbacks.
Engine::~Engine() {
    // Clearing engine_ keeps ~EngineSystem from calling removeSystem() on an engine that is
    // already gone.
    for (EngineSystem* system : systems_) system->engine_ = nullptr;
    systems_.clear();
    // With no holders left, deactivated() and forget() calls during the unload below reach nobody.
    holders_.clear();
    scenes_.unloadAll();
}

std::vector<Scene*> Engine::liveScenes() const {
    // The persistent scene leads, so find() prefers its object when both scenes match a name.
    std::vector<Scene*> out{&const_cast<SceneManager&>(scenes_).persistentScene()};
    if (Scene* s = scenes_.activeScene()) out.push_back(s);
    return out;
}

void Engine::frame() { frame(kFixedStep); }

void Engine::frame(double dt) {
    ++frameCount_;
    time_ += dt;
    deltaTime_ = static_cast<float>(dt);
    routines_.frame = frameCount_;
    routines_.time = time_;
    // Read before any start() runs, so a change made during the frame leaves the two values
    // different: 7 here and 8 at the end makes nextWakeIn() return 0, while 8 and 8 lets it look
    // further.
    revisionAtFrameStart_ = visualRevision();
    for (Scene* s : liveScenes()) s->runStarts();
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->dispatchInput();
    for (Scene* s : liveScenes()) s->runUpdates();
    routines_.resumeWaiting(frameCount_, time_);
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->animate(deltaTime_);
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->render();
    routines_.resumeEndOfFrame();
    for (Scene* s : liveScenes()) s->applyDestroys();
    scenes_.endOfFrame();
    revisionAtFrameEnd_ = visualRevision();
}

double EngineSystem::nextWakeIn() const { return std::numeric_limits<double>::infinity(); }

namespace {

double behavioursDueIn(const Scene& scene) {
    double wake = std::numeric_limits<double>::infinity();
    for (const SceneObject* o : scene.listDepthFirst()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& b : o->behaviours())
            if (b->isActiveAndEnabled()) wake = std::min(wake, b->updateDueIn());
        // Nothing can be due sooner than now, so the rest of the tree need not be walked.
        if (wake <= 0) return 0;
    }
    return wake;
}

}  // namespace

double Engine::nextWakeIn() const {
    // A change during the last frame may be one step of something moving every frame; a change
    // since then (input handled between frames, a resize) has not been drawn yet.
    if (revisionAtFrameStart_ != revisionAtFrameEnd_ || visualRevision() != revisionAtFrameEnd_) return 0;
    if (scenes_.hasPendingWork()) return 0;
    double wake = routines_.nextWakeIn(time_);
    for (const EngineSystem* sys : systems_) wake = std::min(wake, sys->nextWakeIn());
    for (Scene* s : liveScenes()) {
        if (wake <= 0 || s->hasPendingStarts()) return 0;
        wake = std::min(wake, behavioursDueIn(*s));
    }
    return std::max(0.0, wake);
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
    for (Scene* s : liveScenes())
        if (SceneObject* o = s->find(nameOrPath)) return o;
    return nullptr;
}

void Engine::setScreenSize(int width, int height) {
    width = std::max(1, width), height = std::max(1, height);
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width, screenHeight_ = height;
    markVisualChange();
}

void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    system->engine_ = this;
    // Done before joined(), so a system already has its engine and its holder entry when that
    // callback runs.
    addHolder(system);
    system->joined();
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
    removeHolder(system);
    if (system->engine_ == this) system->engine_ = nullptr;
}

void Engine::addHolder(ObjectHolder* holder) {
    if (std::find(holders_.begin(), holders_.end(), holder) == holders_.end()) holders_.push_back(holder);
}

void Engine::removeHolder(ObjectHolder* holder) { std::erase(holders_, holder); }

// Over snapshots: a holder's callback (an end-drag) may destroy more objects or add holders.
void Engine::deactivated(const std::vector<SceneObject*>& objects) {
    if (objects.empty()) return;
    // The second lookup skips a holder that an earlier callback removed, whose pointer may no
    // longer be valid.
    for (ObjectHolder* h : std::vector<ObjectHolder*>(holders_))
        if (std::find(holders_.begin(), holders_.end(), h) != holders_.end()) h->deactivated(objects);
}

void Engine::forget(const SceneObject& object) {
    for (ObjectHolder* h : std::vector<ObjectHolder*>(holders_))
        if (std::find(holders_.begin(), holders_.end(), h) != holders_.end()) h->forget(object);
}

void Engine::quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so an onQuit() that calls quit() again returns at once instead of
    // recursing.
    quitRequested_ = true;
    for (Scene* s : liveScenes()) s->quit();
}

}  // namespace platform
