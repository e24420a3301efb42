/*
 * Keeps a scene's tree of nodes consistent: parent links, sibling order, active flags and
 * transforms. Tree edits and active switches run in a fixed order: links and own flags change
 * first, then refreshActive() recomputes the cached state of the whole subtree, and only then does
 * Lifecycle deliver callbacks, and only if the object is live. World transforms are not cached;
 * they are worked out from the parent chain at each call. Setters that could alter the picture
 * report it through markVisualChange(), which needs an engine and does nothing without one.
 */
#include "platform/core/SceneObject.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/detail/Lifecycle.hpp"

namespace platform {

namespace {
std::uint64_t creationIndexIn(Scene* scene) {
    Engine* engine = scene ? scene->engine() : nullptr;
    return engine ? engine->nextCreationIndex() : 0;
}
}  // namespace

SceneObject::SceneObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), creationIndex_(creationIndexIn(scene)) {}

SceneObject::~SceneObject() = default;

Engine* SceneObject::engine() const { return scene_ ? scene_->engine() : nullptr; }

// The token is made on first request and shared by later ones. A destroyed object hands out an
// empty, already expired token.
std::weak_ptr<const void> SceneObject::lifeToken() const {
    if (destroyed_) return {};
    if (!life_) life_ = std::make_shared<int>(0);
    return life_;
}

void SceneObject::markVisualChange() const {
    if (Engine* e = engine()) e->markVisualChange();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    markVisualChange();
    std::vector<SceneObject*> changed;
    refreshActive(changed);
    // Delivered only after the whole subtree has its new flags, so a callback never sees a
    // half-updated tree.
    if (Lifecycle::live(*this)) Lifecycle::deliver(changed);
}

void SceneObject::refreshActive(std::vector<SceneObject*>& changed) {
    // A root has no parent to ask, so being in the tree stands in for an active one; a detached
    // object therefore counts as off.
    const bool parentOn = parent_ ? parent_->activeInHierarchy_ : inTree_;
    const bool now = activeSelf_ && parentOn && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Pushed before the children are visited, so parents precede their descendants in the
        // list.
        changed.push_back(this);
    }
    for (SceneObject* c : children_) c->refreshActive(changed);
}

std::vector<SceneObject*>& SceneObject::siblings() { return parent_ ? parent_->children_ : scene_->roots_; }

void SceneObject::detach() {
    if (!inTree_ && !parent_) return;
    // The list must be fetched while parent_ still holds the old parent, since siblings() picks it
    // by that field.
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    inTree_ = false;
}

// A parent in another scene takes the subtree into its scene, so the objects live as long as the
// tree that holds them; scenes of different engines, or a live and a cold one, cannot share a tree.
bool SceneObject::moveToSceneOf(const SceneObject& parent) {
    Scene* to = parent.scene_;
    if (to == scene_) return true;
    if (!to || !scene_ || to->engine() != scene_->engine() || to->live() != scene_->live()) {
        Log::error("'" + name_ + "' in scene '" + (scene_ ? scene_->name() : std::string("?")) +
                   "' cannot be put under '" + parent.name_ + "' in scene '" +
                   (to ? to->name() : std::string("?")) + "': the scenes " +
                   (to && scene_ && to->engine() != scene_->engine() ? "belong to different engines"
                                                                     : "are not both live") +
                   "; the object keeps its parent");
        return false;
    }
    // Must come before adopt(): a root is removed from the root list of the scene that scene_
    // names now.
    detach();
    to->adopt(this);
    return true;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // The inTree_ test lets an object not yet in any list through, so a null parent can still make
    // it a root.
    if (parent == parent_ && inTree_) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    // World values are read before any link changes, because both depend on the current parents.
    // Rotation is not converted and stays as the local angle.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    // Tried before detach(), so a refused move leaves the object where it was.
    if (parent && !moveToSceneOf(*parent)) return;
    detach();
    parent_ = parent;
    inTree_ = true;
    siblings().push_back(this);
    if (keepWorld) {
        // World scale 6 under a parent of scale 2 gives local 3; an axis where the parent's scale
        // is 0 gets 0 instead of a division by zero.
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0,
                       ps.z ? worldScale.z / ps.z : 0};
        setPosition(worldPos);
    }
    markVisualChange();
    std::vector<SceneObject*> changed;
    refreshActive(changed);
    if (Lifecycle::live(*this)) Lifecycle::deliver(changed);
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    if (!inTree_) return;
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, moving A to 2
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    markVisualChange();
}

void SceneObject::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size())); }

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        // A same-named sibling without the rest of the path does not end the search; the next
        // match is tried.
        if (SceneObject* found = c->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneObject::listDepthFirst(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (SceneObject* c : children_) c->listDepthFirst(out);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void SceneObject::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    markVisualChange();
}

void SceneObject::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    markVisualChange();
}

void SceneObject::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markVisualChange();
}

Affine SceneObject::localMatrix() const {
    return Affine::trs(localPosition_.xy(), rotation_, {localScale_.x, localScale_.y});
}

Affine SceneObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 SceneObject::position() const {
    const Vec2 p = worldMatrix().apply({0, 0});
    float z = localPosition_.z;
    // Depth is a plain sum along the parents, untouched by their scale or rotation.
    for (const SceneObject* o = parent_; o; o = o->parent_) z += o->localPosition_.z;
    return {p.x, p.y, z};
}

void SceneObject::setPosition(Vec3 world) {
    Vec2 local = world.xy();
    float z = world.z;
    if (parent_) {
        local = parent_->worldMatrix().inverse().apply(world.xy());
        // Undoes the sum in position(): world z 5 under a parent at z 2 is stored as 3.
        z -= parent_->position().z;
    }
    setLocalPosition(Vec3{local.x, local.y, z});
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    return s;
}

Behaviour* SceneObject::attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    behaviours_.push_back(std::move(b));
    markVisualChange();
    // Otherwise enabling is left to a later delivery, when the object's active state changes.
    if (Lifecycle::live(*this) && activeInHierarchy_) Lifecycle::enable(*raw);
    return raw;
}

}  // namespace platform
