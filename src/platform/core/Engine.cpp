#include "platform/core/Engine.hpp"

#include <algorithm>

#include "platform/core/Scene.hpp"

namespace platform {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    scenes_.unloadAll();
    g_current = previous_;
}

Engine* Engine::current() { return g_current; }

std::vector<Scene*> Engine::liveScenes() const {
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
    for (Scene* s : liveScenes()) s->runStarts();
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->dispatchInput();
    for (Scene* s : liveScenes()) s->runUpdates();
    routines_.resumeWaiting(frameCount_, time_);
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->animate(deltaTime_);
    for (EngineSystem* sys : std::vector<EngineSystem*>(systems_)) sys->render();
    routines_.resumeEndOfFrame();
    for (Scene* s : liveScenes()) s->applyDestroys();
    scenes_.endOfFrame();
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
    for (Scene* s : liveScenes())
        if (SceneObject* o = s->find(nameOrPath)) return o;
    return nullptr;
}

void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    for (Scene* s : liveScenes()) s->quit();
}

}  // namespace platform
