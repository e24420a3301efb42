#include "platform/core/SceneManager.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", &engine)) {
    persistent_->activate();
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::unloadAll() {
    pending_.clear();
    if (active_) active_->unload();
    active_.reset();
    if (persistent_) persistent_->unload();
}

void SceneManager::addToBuild(std::string name, Builder builder) {
    build_.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].first == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameAt(int index) const {
    static const std::string none;
    return index >= 0 && index < sceneCountInBuild() ? build_[index].first : none;
}

bool SceneManager::loadScene(int index) { return loadSceneAsync(index) != nullptr; }

bool SceneManager::loadScene(std::string_view name) { return loadSceneAsync(name) != nullptr; }

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
        return nullptr;
    }
    return loadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index) {
    if (index < 0 || index >= sceneCountInBuild()) {
        Log::error("Scene with build index " + std::to_string(index) + " couldn't be loaded: the build has " +
                   std::to_string(sceneCountInBuild()) + " scenes");
        return nullptr;
    }
    Pending p;
    p.index = index;
    p.load = std::make_shared<SceneLoad>();
    pending_.push_back(std::move(p));
    return pending_.back().load;
}

std::unique_ptr<Scene> SceneManager::build(int index) {
    auto scene = std::make_unique<Scene>(build_[index].first, &engine_);
    build_[index].second(*scene);
    return scene;
}

Scene* SceneManager::loadNow(int index) {
    if (index < 0 || index >= sceneCountInBuild()) return nullptr;
    switchTo(index, build(index));
    return active_.get();
}

void SceneManager::dontDestroyOnLoad(SceneObject* object) {
    if (object && std::find(keep_.begin(), keep_.end(), object) == keep_.end()) keep_.push_back(object);
}

void SceneManager::switchTo(int index, std::unique_ptr<Scene> built) {
    if (active_) {
        active_->unload();
        active_.reset();
    }
    active_ = std::move(built);
    activeIndex_ = index;
    active_->activate();
}

void SceneManager::endOfFrame() {
    // Kept objects first, so the switch below does not unload them.
    for (SceneObject* o : keep_) {
        while (o->parent()) o = o->parent();
        if (o->scene() && o->scene() != persistent_.get()) o->scene()->moveTo(o, *persistent_);
    }
    keep_.clear();
    if (pending_.empty()) return;
    Pending& p = pending_.front();
    if (!p.built) {  // the frame after the request: build, then hold until allowed
        p.built = build(p.index);
        p.load->progress = 0.9f;
    }
    if (!p.load->allowSceneActivation) return;
    auto load = p.load;
    const int index = p.index;
    std::unique_ptr<Scene> built = std::move(p.built);
    pending_.erase(pending_.begin());
    switchTo(index, std::move(built));
    load->progress = 1;
    load->isDone = true;
}

}  // namespace platform
