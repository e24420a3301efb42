#pragma once
// Scene: owns a tree of scene objects and drives their lifecycle.
//
// A scene is built "cold": content code creates objects and adds behaviours and no callback runs.
// activate() makes it live: awake() and onEnable() run for every active object in tree order, and
// start() runs before the first frame. From then on every creation, copy, activation and destroy
// delivers its callbacks at once. Destroying is deferred: the object leaves the tree and is disabled
// at once, onDestroy() runs at the end of the frame, and the memory stays until the scene unloads,
// so a stale pointer never points at freed memory. That one destroy path (a destroy, or the unload
// that destroys everything) tells the engine's object holders, so no system keeps a destroyed object.
//
// A scene belongs to the engine that builds it (`engine()`; null for a scene made alone, which then
// marks no visual change). Setting a parent in another scene of the same engine moves the object and
// everything below it into that scene; across engines, or between a live and a cold scene, the move
// is refused with a message that names both scenes.
//
// Lookups follow what game code expects: find() by name gives the first shown object of that name
// (a name with '/' is a path from a root), tags likewise; walks are depth-first in child order.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.hpp"

namespace platform {

class Engine;

class Scene {
   public:
    explicit Scene(std::string name, Engine* engine = nullptr);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Engine* engine() const { return engine_; }
    bool live() const { return live_; }
    void activate();

    SceneObject* create(std::string name, SceneObject* parent = nullptr);
    // Deep copy named "<template>(Clone)"; references into the copied tree point at the copy.
    // Keeps the template's local transform under `parent` (a root when null).
    SceneObject* instantiate(const SceneObject* templ, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject* templ, Vec3 worldPosition, SceneObject* parent = nullptr);
    void destroy(SceneObject* object);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findIncludingInactive(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> listDepthFirst() const;
    std::size_t objectCount() const { return objects_.size(); }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* o : listDepthFirst())
            if (includeInactive || o->activeInHierarchy())
                for (const auto& b : o->behaviours())
                    if (auto* t = behaviourCast<T>(b.get())) out.push_back(t);
        return out;
    }

    // Driven by the engine's frame, in this order.
    void runStarts();
    bool hasPendingStarts() const { return !startQueue_.empty(); }
    void runUpdates();
    void applyDestroys();
    void quit();
    // Disables and destroys everything; the scene is cold and empty of callbacks afterwards. A cold
    // scene's objects are destroyed without callbacks, but the engine's holders still forget them.
    // Freeing a scene unloads it first.
    void unload();
    // Hands a root object and everything below it to another scene (objects kept across loads).
    void moveTo(SceneObject* root, Scene& other);

   private:
    friend class SceneObject;
    friend struct Lifecycle;
    SceneObject* makeObject(std::string name);
    // Takes ownership of a detached object and everything below it from its scene.
    void adopt(SceneObject* root);
    void markVisualChange() const;
    SceneObject* copyTree(const SceneObject* source, SceneObject* parent,
                          std::vector<std::pair<const SceneObject*, SceneObject*>>& map);
    SceneObject* copyDetached(const SceneObject* templ);
    SceneObject* findIn(std::string_view nameOrPath, bool includeInactive) const;

    std::string name_;
    Engine* engine_;
    bool live_ = false;
    bool unloaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Behaviour*> startQueue_;
    std::vector<SceneObject*> pendingDestroy_;
};

}  // namespace platform
