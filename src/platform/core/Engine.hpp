#pragma once
// Engine: the running game's clock, frame loop and scenes. There is one current engine (a game
// engine really has one); tests make their own and it becomes current for its lifetime.
//
// One frame():
//   1. start() of behaviours enabled since the last frame, in creation order
//   2. input events (systems' dispatchInput)
//   3. update() of every active behaviour
//   4. routines waiting for the next frame, for seconds or for a condition
//   5. animations (systems' animate)
//   6. render, which each renderer skips when nothing visible changed (systems' render)
//   7. routines waiting for the end of the frame
//   8. deferred destroys, then a pending scene switch
// Time comes from one clock read once per frame: a fixed 1/60 s step when headless (every run is
// repeatable) or the real elapsed time in a window.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.hpp"
#include "platform/core/SceneManager.hpp"

namespace platform {

class Scene;
class SceneObject;

// Input, animation and rendering plug into the frame through this interface, so the core knows
// nothing of them.
class EngineSystem {
   public:
    virtual ~EngineSystem() = default;
    virtual void dispatchInput() {}
    virtual void animate(float) {}
    virtual void render() {}
};

class Engine {
   public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();
    static Engine* current();

    void frame();                  // fixed step
    void frame(double deltaTime);  // real time in a window
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    Scene* activeScene() const { return scenes_.activeScene(); }
    Scene& persistentScene() { return scenes_.persistentScene(); }
    // Lookups across the active and the persistent scene.
    SceneObject* find(std::string_view nameOrPath) const;

    // The program's shared parts (preferences, storage, services, audio, renderer, input) are set
    // by whoever builds the engine and looked up by type: `engine.service<Prefs>()`, null if unset.
    template <class T>
    void setService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // Runs onQuit() everywhere once; the window or script loop ends when it sees quitRequested().
    void quit();
    bool quitRequested() const { return quitRequested_; }

   private:
    std::vector<Scene*> liveScenes() const;
    double time_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool quitRequested_ = false;
    RoutineScheduler routines_;
    SceneManager scenes_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    Engine* previous_ = nullptr;
};

}  // namespace platform
