#include "platform/ui/UiLayout.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/ShapeAnchors.hpp"
#include "platform/ui/WrapLayout.hpp"

namespace platform {

namespace {

Canvas* activeCanvas(const SceneObject* o) {
    for (const auto& b : o->behaviours())
        if (auto* c = behaviourCast<Canvas>(b.get()); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void collectCanvases(SceneObject* o, std::vector<Canvas*>& out) {
    if (!o->activeInHierarchy()) return;
    if (Canvas* c = activeCanvas(o)) {
        out.push_back(c);  // a canvas inside it draws as part of it
        return;
    }
    for (SceneObject* child : o->children()) collectCanvases(child, out);
}

// The element's own scale and turn about its pivot, in frame pixels. Frame y points down, so a
// counter-clockwise turn is a negative angle there.
Affine turnAboutPivot(const SceneObject& o, const Rect& frame, Vec2 pivot) {
    const Vec3 s = o.localScale();
    if (o.rotation() == 0 && s.x == 1 && s.y == 1) return {};
    const Vec2 p{frame.x + pivot.x * frame.w, frame.y + (1 - pivot.y) * frame.h};
    return Affine::trs(p, -o.rotation(), {s.x, s.y}) * Affine{1, 0, 0, 1, -p.x, -p.y};
}

Rect bounds(const Affine& m, const Rect& r) {
    const Vec2 corners[] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                            m.apply({r.x + r.w, r.y + r.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

UiLayout& UiLayout::of(Engine& engine) { return engine.part<UiLayout>(); }

std::vector<Canvas*> UiLayout::canvases() const {
    std::vector<Canvas*> out;
    for (Scene* scene : engine_.liveScenes())
        for (SceneObject* root : scene->roots()) collectCanvases(root, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

void UiLayout::ensure() { ensure(engine_.screenWidth(), engine_.screenHeight()); }

void UiLayout::ensure(int width, int height) {
    if (running_) return;  // a query from inside the pass reads what is stored
    if (stamp_ != 0 && revision_ == engine_.visualRevision() && width_ == width && height_ == height) return;
    layout(width, height);
}

void UiLayout::layout(int width, int height) {
    running_ = true;
    ++stamp_;
    for (Canvas* c : canvases()) layoutCanvas(*c, width, height);
    running_ = false;
    // Taken after the pass: what the pass itself changed (layouts, tints) is part of this layout.
    revision_ = engine_.visualRevision();
    width_ = width, height_ = height;
}

void UiLayout::layoutCanvas(Canvas& canvas, int width, int height) {
    canvas.scale_ = canvas.scaleFor(width, height);
    canvas.frameHeight_ = height;
    const Rect whole = canvas.rectFor(width, height);
    wide_ = whole.w > whole.h;
    visit(canvas.object(), whole, Affine{}, canvas, true, height);
}

// `parent` is the parent's rectangle in canvas units before any scale or turn; `toFrame` is what
// scales and turns the parent's subtree into place, in frame pixels.
void UiLayout::visit(SceneObject* o, const Rect& parent, const Affine& toFrame, Canvas& canvas, bool root,
                     int height) {
    if (!o->activeInHierarchy()) return;
    Rect r = parent;
    Affine m = toFrame;
    if (RectTransform* t = o->get<RectTransform>()) {
        if (auto* shape = o->get<ShapeAnchors>(); shape && shape->isActiveAndEnabled())
            shape->applyFor(wide_);
        if (!root) r = t->rectIn(parent);
        const float s = canvas.scale_;
        const Rect frame{r.x * s, float(height) - (r.y + r.h) * s, r.w * s, r.h * s};
        if (!root) m = m * turnAboutPivot(*o, frame, t->pivot());
        t->canvasRect_ = r;
        t->layoutRect_ = frame;
        t->drawMatrix_ = m;
        t->screenRect_ = bounds(m, frame);
        t->canvas_ = &canvas;
        t->layoutStamp_ = stamp_;
    }
    for (const auto& b : o->behaviours())
        if (auto* control = behaviourCast<Selectable>(b.get())) control->refreshTransition();
    if (auto* row = o->get<HorizontalLayout>(); row && row->isActiveAndEnabled()) row->apply(r);
    if (auto* grid = o->get<WrapLayout>(); grid && grid->isActiveAndEnabled()) grid->apply(r);
    for (SceneObject* child : o->children()) visit(child, r, m, canvas, false, height);
}

}  // namespace platform
