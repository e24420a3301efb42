/*
 * Walks the scenes' object trees and turns them into one back-to-front list of sprites plus a list
 * of masks. Builder::visit() gathers first: each drawn sprite becomes a unit in the list of the
 * nearest active group around it, list 0 being the world outside any group. finish() then sorts
 * every list by itself and puts each inner list where its group's unit stands, so it runs once,
 * after the last visit().
 */
#include "platform/render/DrawList.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/DrawGroup.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {

namespace {

// One sortable unit: a sprite, or a whole draw group (then `group` indexes its own unit list).
struct Unit {
    int layer = 0;
    int order = 0;
    std::uint64_t creation = 0;
    // Visiting order, the last tie-break: two sprites on one object share a creation index, and
    // std::sort alone would not keep their order.
    std::uint32_t seq = 0;
    int group = -1;
    DrawItem item;
};

class Builder {
   public:
    explicit Builder(DrawList& out) : out_(out) { groups_.emplace_back(); }

    void visit(SceneObject* o, int group) {
        // An inactive object hides its whole subtree, since the children are not visited either.
        if (!o->activeInHierarchy()) return;
        if (const DrawGroup* g = activeGroup(*o)) {
            // Lists are named by index, not by reference, because emplace_back() may move them
            // all.
            const int inner = int(groups_.size());
            groups_.emplace_back();
            groups_[group].push_back(
                {g->sortingLayerIndex(), g->sortingOrder(), o->creationIndex(), seq_++, inner, {}});
            // From here on the object's own sprites and its children land inside the group, while
            // its unit stays in the outer list.
            group = inner;
        }
        for (const auto& b : o->behaviours()) collect(*o, b.get(), group);
        for (SceneObject* c : o->children()) visit(c, group);
    }

    void finish() {
        for (auto& units : groups_)
            std::sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
                if (a.layer != b.layer) return a.layer < b.layer;
                if (a.order != b.order) return a.order < b.order;
                if (a.creation != b.creation) return a.creation < b.creation;
                return a.seq < b.seq;
            });
        flatten(0);
        std::sort(out_.masks.begin(), out_.masks.end(), [](const SpriteMask* a, const SpriteMask* b) {
            return a->object()->creationIndex() < b->object()->creationIndex();
        });
    }

   private:
    static const DrawGroup* activeGroup(const SceneObject& o) {
        for (const auto& b : o.behaviours())
            if (auto* g = behaviourCast<const DrawGroup>(b.get()); g && g->isActiveAndEnabled()) return g;
        return nullptr;
    }

    void collect(SceneObject& o, Behaviour* b, int group) {
        if (auto* r = behaviourCast<SpriteRenderer>(b)) {
            if (!r->drawn()) return;
            const DrawItem item{r, r->sortingLayerIndex(), r->sortingOrder()};
            groups_[group].push_back({item.layer, item.order, o.creationIndex(), seq_++, -1, item});
        } else if (auto* m = behaviourCast<SpriteMask>(b); m && m->shown()) {
            out_.masks.push_back(m);
        }
    }

    void flatten(int group) {
        // Recursion ends because an inner list is always created after the one that holds its
        // unit.
        for (const Unit& u : groups_[group]) {
            if (u.group >= 0)
                flatten(u.group);
            else
                out_.items.push_back(u.item);
        }
    }

    DrawList& out_;
    std::vector<std::vector<Unit>> groups_;
    std::uint32_t seq_ = 0;
};

}  // namespace

void buildDrawList(std::span<Scene* const> scenes, DrawList& out) {
    // Clearing keeps the vectors' capacity, so a caller can reuse one list for many frames.
    out.items.clear();
    out.masks.clear();
    Builder builder(out);
    for (Scene* scene : scenes)
        for (SceneObject* root : scene->roots()) builder.visit(root, 0);
    builder.finish();
}

DrawList sortedDrawList(const Engine& engine) {
    DrawList list;
    const std::vector<Scene*> scenes = engine.liveScenes();
    buildDrawList(scenes, list);
    return list;
}

}  // namespace platform
