#pragma once
// SceneManager: the build order of scenes and the switch between them.
//
// The content registers each scene by name with a builder that fills a cold Scene: either all at
// once (addToBuild) or in steps (addSteppedToBuild: the builder is called with the cold scene and
// returns the steps that fill it; they run one a frame, so a long build never stalls the window).
//
// loadScene() / loadSceneAsync() by index or by name only take the request. The work starts at
// the end of the frame after the request's, behind that frame's render pass, so a loading screen
// shown together with the request has been drawn before the build begins; from then on one step
// runs at the end of each frame and SceneLoad::progress goes from 0 towards 0.9. When the last
// step is done, progress holds at 0.9 until allowSceneActivation is set; then, at the end of that
// frame, the old scene is unloaded (disable, destroy, free), the new one activated, and progress
// is 1 and isDone true. loadNow() does all of it at once, for start-up and tests.
//
// Objects passed to dontDestroyOnLoad() move, with everything under their root, to the persistent
// scene at the end of the frame; it lives as long as the engine. A kept object is an object like
// any other: a destroyed one is not moved (it stays where it died, and goes with its scene), and
// one kept while its scene is still being built moves only once that scene is live, after its
// first callbacks there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    using Step = std::function<void()>;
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
};

}  // namespace platform
