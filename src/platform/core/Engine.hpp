#pragma once
// Engine: the running game's clock, frame loop and scenes, and the context every engine part
// shares. Nothing of the engine is process-wide (the log aside): the screen size, the visual
// revision, the creation counter, the parts subsystems keep (sorting layers, caches, layout state)
// and the plugged-in systems and services all belong to one Engine, which scenes, objects and
// behaviours reach through `scene.engine()`, `object->engine()` and `behaviour.engine()`. Two
// engines in one process never see each other.
//
// Objects never dangle: every system that keeps scene objects (input, drags, audio...) registers
// as an ObjectHolder (systems added with addSystem() are registered already). The scene's single
// destroy path tells every holder deactivated() for objects that stopped being active and forget()
// for every destroyed object, whether one object is destroyed or the whole scene unloads, so a new
// object at a reused address never gets what was meant for the old one.
//
// One frame():
//   1. start() of behaviours enabled since the last frame, in creation order
//   2. input events (systems' dispatchInput)
//   3. update() of every active behaviour
//   4. routines waiting for the next frame, for seconds or for a condition
//   5. animations (systems' animate)
//   6. render, which each renderer skips when nothing visible changed (systems' render)
//   7. routines waiting for the end of the frame
//   8. deferred destroys, then scene loading: kept objects move, a requested scene's next build step
//      runs or a built scene switches in (see SceneManager)
// Time comes from one clock read once per frame: a fixed 1/60 s step when headless (every run is
// repeatable) or the real elapsed time in a window.
//
// Threads. The engine's own are two kinds:
//   - the frame thread: whoever made the engine and calls frame(); every scene, behaviour, routine,
//     renderer and system runs here, so none of them locks anything.
//   - the work pool's threads (workPool(), see WorkPool): one per usable core but the frame
//     thread's, one to seven, started by the pool at its first job and joined by ~Engine after the
//     scenes and parts have gone, once they have run what was queued. They run the art cache's
//     loads and writes, the derived images' bursts (the frame thread working beside them) and scene
//     builds' background steps; each of those waits for its own jobs before it goes.
// Besides these, a library may start threads the engine neither starts nor joins: in a window SDL
// plays the sound on a thread of its own, started and joined with the audio device (SdlAudioBackend).
// A headless game runs the frame thread and the pool's alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/WorkPool.hpp"

namespace platform {

class Scene;
class SceneObject;

class Engine;

// Something that keeps pointers to scene objects. deactivated() comes first, while the objects are
// still whole (gone inactive, perhaps destroyed); forget() then drops every pointer to an object
// that is destroyed or unloaded, without calling it.
class ObjectHolder {
   public:
    virtual ~ObjectHolder() = default;
    virtual void deactivated(const std::vector<SceneObject*>&) {}
    virtual void forget(const SceneObject&) {}
};

// Input, animation and rendering plug into the frame through this interface, so the core knows
// nothing of them. addSystem() hands the system its engine.
class EngineSystem : public ObjectHolder {
   public:
    ~EngineSystem() override;
    virtual void dispatchInput() {}
    virtual void animate(float) {}
    virtual void render() {}
    // Seconds until the system has work without new input (0: the next frame; infinity: none).
    virtual double nextWakeIn() const;

    // Called by addSystem() once engine() is set.
    virtual void joined() {}
    Engine* engine() const { return engine_; }

   private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

class Engine {
   public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    void frame();                  // fixed step
    void frame(double deltaTime);  // real time in a window
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    RoutineScheduler& routines() { return routines_; }
    // The threads for work off the frame thread, sized once from the usable cores.
    WorkPool& workPool() { return pool_; }
    SceneManager& scenes() { return scenes_; }
    Scene* activeScene() const { return scenes_.activeScene(); }
    Scene& persistentScene() { return scenes_.persistentScene(); }
    // The persistent scene, then the active one.
    std::vector<Scene*> liveScenes() const;
    // Lookups across the active and the persistent scene.
    SceneObject* find(std::string_view nameOrPath) const;

    // "Something that could show on screen changed": every setter that can change a picture bumps
    // it; renderers and the UI layout remember the value they last worked from. One counter is
    // cheaper and harder to get wrong than dirty flags on every object. Shared things that are not
    // scene objects (materials) keep the token and bump it while this engine lives.
    std::uint64_t visualRevision() const { return *revision_; }
    void markVisualChange() { ++*revision_; }
    std::weak_ptr<std::uint64_t> revisionToken() const { return revision_; }
    // A change whose place on screen a renderer cannot find by comparing what it draws (an image's
    // pixels rewritten in place, the drawing layers renamed): the next composition draws everything.
    void markWholeFrameChange() { wholeFrameRevision_ = ++*revision_; }
    std::uint64_t wholeFrameRevision() const { return wholeFrameRevision_; }

    // The pixel size of the frame cameras see; the renderer keeps it equal to its frame.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Start order of behaviours follows the creation order of their objects.
    std::uint64_t nextCreationIndex() { return nextCreationIndex_++; }

    // A part of the context a subsystem keeps per engine (`engine.part<SortingLayers>()`), made on
    // first use (from the engine when T takes an Engine&) and freed after the scenes unload.
    template <class T>
    T& part() const {
        const std::type_index key(typeid(T));
        auto it = parts_.find(key);
        if (it == parts_.end()) {
            Engine& self = const_cast<Engine&>(*this);
            T* made = nullptr;
            if constexpr (std::is_constructible_v<T, Engine&>)
                made = new T(self);
            else
                made = new T();
            it = parts_.emplace(key, Part(made, [](void* p) { delete static_cast<T*>(p); })).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    void addHolder(ObjectHolder* holder);
    void removeHolder(ObjectHolder* holder);
    // The scene layer's destroy path: objects that went inactive, then each destroyed object.
    void deactivated(const std::vector<SceneObject*>& objects);
    void forget(const SceneObject& object);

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

    // The first added system of type T, null when none is.
    template <class T>
    T* system() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);

    // How long a window may sleep before the next frame when no input arrives: 0 while anything
    // moves or may move (a picture change since the last frame began, a routine waiting for a frame
    // or a condition, a playing animation, a pending scene load, a behaviour whose update() asked
    // for frames), else the time to the earliest timed wait, infinity when all is still.
    double nextWakeIn() const;

    // Runs onQuit() everywhere once; the window or script loop ends when it sees quitRequested().
    void quit();
    bool quitRequested() const { return quitRequested_; }

   private:
    using Part = std::unique_ptr<void, void (*)(void*)>;
    // First, so it goes last: the scenes' builds and the parts wait for their jobs as they go.
    WorkPool pool_{WorkPool::threadsFor(WorkPool::usableCores())};
    double time_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool quitRequested_ = false;
    // Declared before the scenes, so behaviours freed with them still find services and parts.
    std::unordered_map<std::type_index, void*> services_;
    std::vector<ObjectHolder*> holders_;
    std::shared_ptr<std::uint64_t> revision_ = std::make_shared<std::uint64_t>(1);
    std::uint64_t wholeFrameRevision_ = 0;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    std::uint64_t nextCreationIndex_ = 1;
    mutable std::unordered_map<std::type_index, Part> parts_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    std::vector<EngineSystem*> systems_;
    std::uint64_t revisionAtFrameStart_ = 0, revisionAtFrameEnd_ = 0;
};

}  // namespace platform
