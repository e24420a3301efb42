#pragma once
// SceneObject: a node of a scene. It has a name, a tag, an own active flag, a parent and ordered
// children, a local transform (position with z, scale, rotation about the screen axis in degrees)
// and its behaviours. activeInHierarchy() is the object and all its parents on; it is kept up to
// date on every change, and every behaviour whose object changes state gets onEnable()/onDisable()
// at once, in tree order, over a snapshot, so callbacks may change the tree while it is walked.
//
// Objects are made and owned by a Scene (Scene::create, Scene::instantiate). Nobody frees one by
// hand: a destroyed object leaves the tree at once and its memory lives until its scene unloads.
// A parent in another scene takes the object and everything below it into its own scene (see
// Scene). lifeToken() is a weak handle that expires when the object is destroyed, for holders that
// may outlive its scene (event listeners aimed at it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Engine;
class Scene;

class SceneObject {
   public:
    SceneObject(Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    Scene* scene() const { return scene_; }
    Engine* engine() const;
    std::uint64_t creationIndex() const { return creationIndex_; }
    bool destroyed() const { return destroyed_; }
    std::weak_ptr<const void> lifeToken() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Tree. keepWorld keeps the world position and scale, as game code expects of a re-parent.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t childCount() const { return children_.size(); }
    void setParent(SceneObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const SceneObject* ancestor) const;    // true for itself too
    SceneObject* findChild(std::string_view path) const;  // "a/b/c" below this object, any state
    void listDepthFirst(std::vector<SceneObject*>& out);  // this object, then everything below
    std::string path() const;                             // "Root/Child/This"

    // Transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    void setLocalPosition(Vec2 p) { setLocalPosition(Vec3{p.x, p.y, localPosition_.z}); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    float rotation() const { return rotation_; }  // degrees, counter-clockwise
    void setRotation(float degrees);
    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    void setPosition(Vec2 world) { setPosition(Vec3{world.x, world.y, position().z}); }
    Vec3 lossyScale() const;

    // Behaviours.
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        attach(std::move(b));
        return raw;
    }
    template <class T>
    T* get() const {
        for (const auto& b : behaviours_)
            if (auto* t = behaviourCast<T>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Behaviour* attach(std::unique_ptr<Behaviour> b);

   private:
    friend class Scene;
    friend struct Lifecycle;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& b : behaviours_)
            if (auto* t = behaviourCast<T>(b.get())) out.push_back(t);
        for (SceneObject* c : children_) c->collectInChildren(out, includeInactive);
    }
    std::vector<SceneObject*>& siblings();
    void detach();
    void refreshActive(std::vector<SceneObject*>& changed);
    bool moveToSceneOf(const SceneObject& parent);
    void markVisualChange() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t creationIndex_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inTree_ = false;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float rotation_ = 0;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    mutable std::shared_ptr<int> life_;  // made on first lifeToken(), dropped at destroy
};

}  // namespace platform
