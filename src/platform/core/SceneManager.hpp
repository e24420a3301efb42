#pragma once
// SceneManager: the build order of scenes and the switch between them.
//
// The content registers each scene by name with a builder that fills a cold Scene: either all at
// once (addToBuild) or in steps (addSteppedToBuild: the builder is called with the cold scene and
// returns the steps that fill it; they run one a frame, so a long build never stalls the window).
// A step may take several frames: each call does a share of its work and says how much of the step
// is done, and it is called again the next frame until it says all. inBackground() makes a step of
// work that runs on the engine's work pool while the frames go on.
//
// loadScene() / loadSceneAsync() by index or by name only take the request. The work starts at
// the end of the frame after the request's, behind that frame's render pass, so a loading screen
// shown together with the request has been drawn before the build begins; from then on one step
// runs at the end of each frame and SceneLoad::progress climbs from 0 towards 0.9, never falling
// back (a step's share counts as far as the step says it has got). When the last
// step is done, progress holds at 0.9 until allowSceneActivation is set; then, at the end of that
// frame, the old scene is unloaded (disable, destroy, free), the new one activated, and progress
// is 1 and isDone true. loadNow() does all of it at once, for start-up and tests.
//
// Objects passed to dontDestroyOnLoad() move, with everything under their root, to the persistent
// scene at the end of the frame; it lives as long as the engine. A kept object is an object like
// any other: a destroyed one is not moved (it stays where it died, and goes with its scene), and
// one kept while its scene is still being built moves only once that scene is live, after its
// first callbacks there.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Engine;
class Scene;
class SceneObject;

struct SceneLoad {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
   public:
    using Builder = std::function<void(Scene&)>;

    // One step of a stepped build. Each call does the next share of its work and returns how much
    // of the step is done, from 0 to 1; below 1 it is called again the next frame. A function
    // that returns nothing is a step done in one call.
    class Step {
       public:
        template <class F>
        requires(std::invocable<F&> && !std::same_as<F, Step>) Step(F f) {  // NOLINT: any callable is a step
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
                share_ = [f = std::move(f)]() mutable {
                    f();
                    return 1.0f;
                };
            else
                share_ = [f = std::move(f)]() mutable { return static_cast<float>(f()); };
        }
        float operator()() { return share_(); }
        // Runs the step to its end at once; `wait` is called between shares that are not the end.
        void finish();

       private:
        friend class SceneManager;
        std::function<float()> share_;
        std::function<void()> wait_;  // blocks until the next share can make headway; may be empty
    };
    // Work for a step on the engine's work pool. It sets `progress` (0 to 1) as it goes and returns
    // early once `stop` is requested, which happens when the build is dropped before its end.
    using BackgroundWork = std::function<void(std::stop_token stop, std::atomic<float>& progress)>;
    // The step starts the work at its first call and is done once the work has returned; until then
    // each call only reads the work's progress, so the frames never wait for it (but see
    // setFramesWaitForBackgroundWork). What the work throws comes out of the step's last call, on the
    // frame's thread.
    Step inBackground(BackgroundWork work);

    using SteppedBuilder = std::function<std::vector<Step>(Scene&)>;

    // The share of the progress that the build steps cover; the switch brings the rest.
    static constexpr float kBuiltProgress = 0.9f;

    explicit SceneManager(Engine& engine);  // scenes it builds belong to this engine
    ~SceneManager();

    void addToBuild(std::string name, Builder builder);
    void addSteppedToBuild(std::string name, SteppedBuilder builder);
    int sceneCountInBuild() const { return static_cast<int>(build_.size()); }
    int buildIndexOf(std::string_view name) const;  // -1 when not in the build
    const std::string& nameAt(int index) const;
    std::vector<std::string> namesInBuild() const;

    bool loadScene(int index);
    bool loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int index);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    // Builds scene `index` in full and makes it current at once; for start-up and tests.
    Scene* loadNow(int index);

    Scene* activeScene() const { return active_.get(); }
    int activeIndex() const { return activeIndex_; }
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(SceneObject* object);

    // Driven by the engine at the very end of its frame: kept objects move, a due build step runs,
    // a built scene switches in.
    void endOfFrame();
    void unloadAll();
    // On (as made), the frame that starts a step's background work waits for it, so runs of fixed
    // frames (scripts, tests) build in the same frames every time; off, as a window wants it, the
    // frames go on drawing meanwhile.
    void setFramesWaitForBackgroundWork(bool wait) { framesWait_ = wait; }
    bool framesWaitForBackgroundWork() const { return framesWait_; }
    // A switch or an asynchronous build is waiting, or an object waits to be kept: frames must run.
    bool hasPendingWork() const { return !pending_.empty() || !keep_.empty(); }

   private:
    struct Pending {
        int index = -1;
        std::shared_ptr<SceneLoad> load;
        std::uint64_t requestFrame = 0;  // the engine's frame count when it was asked for
        std::unique_ptr<Scene> scene;    // made at the first step
        std::vector<Step> steps;
        std::size_t stepsDone = 0;
        float stepShare = 0;  // how far the step under way has got
    };
    bool due(const Pending& p) const;
    bool built(const Pending& p) const;
    void buildStep();
    void moveKeptObjects();
    void switchTo(int index, std::unique_ptr<Scene> built);

    Engine& engine_;
    std::vector<std::pair<std::string, SteppedBuilder>> build_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int activeIndex_ = -1;
    std::vector<Pending> pending_;
    std::vector<SceneObject*> keep_;
    bool framesWait_ = true;
};

}  // namespace platform
