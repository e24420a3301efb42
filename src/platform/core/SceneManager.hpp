#pragma once
// SceneManager: the build order of scenes and the switch between them.
//
// The content registers each scene by name with a builder that fills a cold Scene. loadScene() by
// index or by name switches at the end of the frame: the old scene is unloaded (disable, destroy,
// free) and the new one built and activated. loadSceneAsync() builds the next scene in the
// following frame and reports progress 0.9 until allowSceneActivation is set; then it switches at
// the end of that frame and reports 1 and done. Objects passed to dontDestroyOnLoad() move to the
// persistent scene, which lives as long as the engine.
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

    explicit SceneManager(Engine& engine);  // scenes it builds belong to this engine
    ~SceneManager();

    void addToBuild(std::string name, Builder builder);
    int sceneCountInBuild() const { return static_cast<int>(build_.size()); }
    int buildIndexOf(std::string_view name) const;  // -1 when not in the build
    const std::string& nameAt(int index) const;

    bool loadScene(int index);
    bool loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int index);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    // Makes scene `index` current at once; for start-up and tests.
    Scene* loadNow(int index);

    Scene* activeScene() const { return active_.get(); }
    int activeIndex() const { return activeIndex_; }
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(SceneObject* object);

    // End of frame: moves kept objects and performs a due switch.
    void endOfFrame();
    void unloadAll();
    // A switch or an asynchronous build is waiting, or an object waits to be kept: frames must run.
    bool hasPendingWork() const { return !pending_.empty() || !keep_.empty(); }

   private:
    struct Pending {
        int index = -1;
        std::shared_ptr<SceneLoad> load;
        std::unique_ptr<Scene> built;
    };
    void switchTo(int index, std::unique_ptr<Scene> built);
    std::unique_ptr<Scene> build(int index);

    Engine& engine_;
    std::vector<std::pair<std::string, Builder>> build_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int activeIndex_ = -1;
    std::vector<Pending> pending_;
    std::vector<SceneObject*> keep_;
};

}  // namespace platform
