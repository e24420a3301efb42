/*
 * Keeps two views of the same objects: objects_ owns them in creation or arrival order and drives
 * updates, while roots_ and the child lists form the tree that lookups and activation walk. New
 * objects and copies are built outside the tree and get their callbacks when they are attached.
 * Destroying works in two steps: destroy() detaches and disables a subtree and queues its top, and
 * applyDestroys() later runs onDestroy(). Each frame takes the start queue first, then updates
 * only behaviours that have started.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.hpp"
#include "platform/core/detail/Lifecycle.hpp"

namespace platform {

namespace {

// Points references that lead into a copied tree at the copy; others stay as they are.
class RemapVisitor : public RefVisitor {
   public:
    explicit RemapVisitor(const std::unordered_map<const SceneObject*, SceneObject*>& map) : map_(map) {}
    void ref(std::string_view, SceneObject*& field) override { field = remap(field); }
    void refs(std::string_view, std::vector<SceneObject*>& field) override {
        for (SceneObject*& f : field) f = remap(f);
    }

   private:
    SceneObject* remap(SceneObject* o) const {
        // Null and objects outside the copied tree have no entry in the map, so they come back
        // unchanged.
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    const std::unordered_map<const SceneObject*, SceneObject*>& map_;
};

void collectSubtree(SceneObject* o, std::vector<SceneObject*>& out) { o->listDepthFirst(out); }

}  // namespace

Scene::Scene(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

Scene::~Scene() {
    // A scene freed without an unload (a build that never went live) still goes through the one
    // destroy path, so no holder keeps one of its objects past its memory.
    unload();
    // Objects may point at each other; destroy behaviours first so no destructor sees a freed peer.
    for (auto& o : objects_) o->behaviours_.clear();
}

void Scene::markVisualChange() const {
    if (engine_) engine_->markVisualChange();
}

SceneObject* Scene::makeObject(std::string name) {
    // The object is owned from here on but is in no tree yet: lookups can't see it until it gets a
    // parent or becomes a root.
    objects_.push_back(std::make_unique<SceneObject>(this, std::move(name)));
    markVisualChange();
    return objects_.back().get();
}

SceneObject* Scene::create(std::string name, SceneObject* parent) {
    SceneObject* o = makeObject(std::move(name));
    o->setParent(parent, false);
    return o;
}

void Scene::activate() {
    if (live_) return;
    // Set before the callbacks run, so that a destroy() made by one of them delivers its own
    // callbacks. The loop walks a snapshot and checks activity at each object's turn, so an object
    // that an earlier callback switched off is skipped.
    live_ = true;
    for (SceneObject* o : listDepthFirst())
        if (o->activeInHierarchy()) Lifecycle::deliver({o});
}

// Links parent and child directly instead of through setParent(), so no callback runs while the
// copy is half built. The top copy is in neither a child list nor roots_; the caller must attach
// it. Fills `map` with source and copy pairs, parents before children.
SceneObject* Scene::copyTree(const SceneObject* source, SceneObject* parent,
                             std::vector<std::pair<const SceneObject*, SceneObject*>>& map) {
    SceneObject* copy = makeObject(source->name_);
    map.emplace_back(source, copy);
    copy->tag_ = source->tag_;
    copy->activeSelf_ = source->activeSelf_;
    copy->localPosition_ = source->localPosition_;
    copy->localScale_ = source->localScale_;
    copy->rotation_ = source->rotation_;
    for (const auto& b : source->behaviours_) {
        auto clone = b->clone();
        clone->object_ = copy;
        copy->behaviours_.push_back(std::move(clone));
    }
    copy->parent_ = parent;
    if (parent) parent->children_.push_back(copy);
    for (const SceneObject* c : source->children_) copyTree(c, copy, map);
    return copy;
}

SceneObject* Scene::copyDetached(const SceneObject* templ) {
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    SceneObject* root = copyTree(templ, nullptr, pairs);
    root->name_ += "(Clone)";
    const std::unordered_map<const SceneObject*, SceneObject*> map(pairs.begin(), pairs.end());
    RemapVisitor remap(map);
    // Remapping waits until the whole tree is copied, since a behaviour may refer to an object
    // further on in the tree, which would have no entry in the map before that.
    for (auto& [from, to] : pairs)
        for (auto& b : to->behaviours_) b->references(remap);
    return root;
}

SceneObject* Scene::instantiate(const SceneObject* templ, SceneObject* parent) {
    if (!templ) return nullptr;
    SceneObject* root = copyDetached(templ);
    root->setParent(parent, false);  // activates and delivers awake/onEnable in tree order
    return root;
}

SceneObject* Scene::instantiate(const SceneObject* templ, Vec3 worldPosition, SceneObject* parent) {
    if (!templ) return nullptr;
    SceneObject* root = copyDetached(templ);
    // Placed before attaching, so the copy's first callbacks already see it where it belongs.
    Vec2 local = worldPosition.xy();
    float z = worldPosition.z;
    if (parent) {
        // With an unrotated parent at (10, 5) and scale 2, world (14, 9) becomes local (2, 2). z
        // has no matrix: it is only offset by the parent's z.
        local = parent->worldMatrix().inverse().apply(local);
        z -= parent->position().z;
    }
    root->localPosition_ = {local.x, local.y, z};
    root->setParent(parent, false);
    return root;
}

void Scene::destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    // The whole subtree is marked before any callback runs, so a callback that destroys one of
    // these objects again returns at once.
    for (SceneObject* o : subtree) o->destroyed_ = true;
    object->detach();
    std::vector<SceneObject*> changed;
    object->refreshActive(changed);
    if (live_) Lifecycle::deliver(changed);
    // Comes after the deliveries, so the callbacks above still run with life_ set and before the
    // engine is told to forget the objects.
    for (SceneObject* o : subtree) {
        o->life_.reset();
        for (auto& b : o->behaviours_) b->life_.reset();
        if (engine_) engine_->forget(*o);
    }
    // Only the top is queued; applyDestroys() collects what is below it again.
    pendingDestroy_.push_back(object);
    markVisualChange();
}

void Scene::applyDestroys() {
    std::vector<SceneObject*> due;
    // Swapped out because onDestroy() may destroy more objects. Those land in the emptied list and
    // wait for the next call instead of changing the one being walked.
    due.swap(pendingDestroy_);
    for (SceneObject* root : due) {
        std::vector<SceneObject*> subtree;
        collectSubtree(root, subtree);
        for (SceneObject* o : subtree)
            for (auto& b : o->behaviours_) {
                if (b->destroyed_) continue;
                b->destroyed_ = true;
                if (engine_) engine_->routines().stopOwnedBy(b.get());
                // A behaviour that never got awake() gets no onDestroy() either.
                if (live_ && b->awoken_) b->onDestroy();
            }
    }
}

SceneObject* Scene::findIn(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.empty()) return nullptr;
    // The leading slash doesn't limit the search to roots: "/Door" is looked up just like "Door",
    // anywhere in the tree.
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view head = nameOrPath.substr(0, slash);
        // For "Level/Door/Knob", each root named "Level" is asked for "Door/Knob". Roots may share
        // a name, so a miss or an inactive result moves on to the next one.
        for (SceneObject* r : roots_) {
            if (r->name() != head) continue;
            SceneObject* o = r->findChild(nameOrPath.substr(slash + 1));
            if (o && (includeInactive || o->activeInHierarchy())) return o;
        }
        return nullptr;
    }
    for (SceneObject* o : listDepthFirst())
        if (o->name() == nameOrPath && (includeInactive || o->activeInHierarchy())) return o;
    return nullptr;
}

SceneObject* Scene::find(std::string_view nameOrPath) const { return findIn(nameOrPath, false); }

SceneObject* Scene::findIncludingInactive(std::string_view nameOrPath) const {
    return findIn(nameOrPath, true);
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (SceneObject* o : listDepthFirst())
        if (o->activeInHierarchy() && o->tag() == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : listDepthFirst())
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Scene::listDepthFirst() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (SceneObject* r : roots_) r->listDepthFirst(out);
    return out;
}

void Scene::runStarts() {
    std::vector<Behaviour*> due;
    // Behaviours queued while these start wait for the next call. The sort is stable, so
    // behaviours of one object start in the order they were queued.
    due.swap(startQueue_);
    std::stable_sort(due.begin(), due.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->object()->creationIndex() < b->object()->creationIndex();
    });
    for (Behaviour* b : due) {
        b->startQueued_ = false;
        // A behaviour skipped here has left the queue and starts only if it is queued again; that
        // is why startQueued_ is cleared first.
        if (b->started_ || !b->isActiveAndEnabled() || !b->enableDelivered_) continue;
        b->started_ = true;
        b->start();
    }
}

void Scene::runUpdates() {
    // Objects appended during the pass wait for the next one. Indices are used because an update
    // may grow objects_ and move its storage, and the size is read again because moving an object
    // to another scene shrinks it.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o->activeInHierarchy_) continue;
        const std::size_t behaviours = o->behaviours_.size();
        for (std::size_t j = 0; j < behaviours && j < o->behaviours_.size(); ++j) {
            Behaviour& b = *o->behaviours_[j];
            // Activity is checked again for each behaviour, since the update before it may have
            // switched the object off.
            if (b.started_ && b.enableDelivered_ && o->activeInHierarchy_) b.update();
        }
    }
}

void Scene::quit() {
    for (SceneObject* o : listDepthFirst())
        for (std::size_t j = 0; j < o->behaviours_.size(); ++j)
            if (o->behaviours_[j]->isActiveAndEnabled()) o->behaviours_[j]->onQuit();
}

void Scene::unload() {
    if (!live_ && unloaded_) return;
    unloaded_ = true;
    // Walks a copy, because destroy() takes each root out of the tree. live_ is cleared only at
    // the end, as both destroy steps need it to deliver callbacks.
    for (SceneObject* r : std::vector<SceneObject*>(roots_)) destroy(r);
    applyDestroys();
    startQueue_.clear();
    live_ = false;
}

void Scene::moveTo(SceneObject* root, Scene& other) {
    // Only a root of this scene can move; null, a child, another scene's object or the same scene
    // as target leaves everything as it is.
    if (!root || root->parent_ || root->scene_ != this || &other == this) return;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    other.adopt(root);
    other.roots_.push_back(root);
}

void Scene::adopt(SceneObject* root) {
    // Taken before the loop, which changes the root's scene_.
    Scene& from = *root->scene_;
    std::vector<SceneObject*> subtree;
    collectSubtree(root, subtree);
    for (SceneObject* o : subtree) {
        auto it =
            std::find_if(from.objects_.begin(), from.objects_.end(), [o](auto& p) { return p.get() == o; });
        // Only ownership moves, so the object keeps its address and pointers to it stay valid. The
        // moved objects go to the end of objects_ and so update after those already here.
        objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o->scene_ = this;
    }
    // Works only after the loop above, as it tells moved behaviours by their object's new scene.
    // Their pending starts move along and run in this scene.
    auto moved = [&](Behaviour* b) { return b->object()->scene_ == this; };
    for (Behaviour* b : from.startQueue_)
        if (moved(b)) startQueue_.push_back(b);
    std::erase_if(from.startQueue_, moved);
}

}  // namespace platform
