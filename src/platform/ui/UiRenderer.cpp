/*
 * Flattens the canvas trees into a list of graphics, compares it with the list of the walk before
 * to find what changed, and paints the entries that the damage touches. findDamage() gathers the
 * list and keeps a pointer to the frame's damage; drawOverlay() uses both and then lets go of
 * them. The entries hold plain pointers, so the graphics and the damage must stay alive between
 * the two calls. Clipping windows sit in a second list, linked from inner to outer by index, and
 * each entry names its innermost one.
 */
#include "platform/ui/UiRenderer.hpp"

#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectClip.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"
#include "platform/ui/UiLayout.hpp"

namespace platform {

namespace {

// Rectangles that merely share an edge do not overlap: one from x 0 to 10 and one from 10 to 20
// give false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Neither scaled nor turned: drawn straight into frame pixels, so images stay pixel-sharp.
bool straight(const Affine& m) {
    constexpr float kSame = 1e-6f;
    return std::abs(m.a - 1) < kSame && std::abs(m.d - 1) < kSame && std::abs(m.b) < kSame &&
           std::abs(m.c) < kSame;
}

// A box left with nothing becomes the default one, so two fully clipped entries have equal boxes
// wherever they lie.
PixelBox cut(PixelBox box, const Rect& r) {
    box = {std::max(box.x0, r.x), std::max(box.y0, r.y), std::min(box.x1, r.x + r.w),
           std::min(box.y1, r.y + r.h)};
    return box.empty() ? PixelBox{} : box;
}

}  // namespace

bool UiRenderer::findDamage(cairo_t* cr, int width, int height, Damage& damage) {
    // Read before collect(), which overwrites the stored size. On the first call or after a size
    // change the lists are not compared and the result is false, but the new list stays ready for
    // drawOverlay().
    const bool sized = width == width_ && height == height_;
    collect(cr, width, height);
    damage_ = &damage;
    if (!sized) return false;
    diff_.compare(
        std::span<const Drawn>(drawnBefore_), std::span<const Drawn>(drawn_),
        [this](const Drawn& a, const Drawn& b) {
            // The shared look is compared by address. The earlier list still owns its object, so a
            // new one cannot turn up at the same address.
            return a.stamp == b.stamp && a.matrix == b.matrix && a.layout == b.layout && a.alpha == b.alpha &&
                   a.scale == b.scale && a.box == b.box && a.shared == b.shared &&
                   sameWindows(a.window, b.window);
        },
        damage);
    return true;
}

void UiRenderer::drawOverlay(cairo_t* cr, int width, int height) {
    // Called on its own (no findDamage() first), it draws everything.
    if (!collected_) collect(cr, width, height), damage_ = nullptr;
    const Damage* damage = damage_ && !damage_->whole() ? damage_ : nullptr;
    // The images to resample are named first and made together (on a few threads when many miss).
    for (const Drawn& drawn : drawn_)
        if (!damage || damage->touches(drawn.box)) wantImages(cr, drawn);
    DerivedImages::of(engine_).makeWanted();
    for (const Drawn& drawn : drawn_)
        if (!damage || damage->touches(drawn.box)) drawGraphic(cr, drawn);
    // Forces a fresh walk next time; a list kept longer could point to graphics that are gone.
    collected_ = false;
    damage_ = nullptr;
}

void UiRenderer::collect(cairo_t* cr, int width, int height) {
    UiLayout& layout = UiLayout::of(engine_);
    layout.ensure(width, height);
    width_ = width, height_ = height;
    // Both pairs swap together, because the entries of the earlier walk index the windows of that
    // same walk.
    windowsBefore_.swap(windows_), drawnBefore_.swap(drawn_);
    windows_.clear(), drawn_.clear();
    for (Canvas* canvas : layout.canvases())
        collectTree(cr, canvas->object(), 1.f, canvas->scaleFactor(), -1);
    collected_ = true;
}

void UiRenderer::collectTree(cairo_t* cr, SceneObject* o, float alpha, float scale, int window) {
    if (!o->activeInHierarchy()) return;
    for (const auto& b : o->behaviours())
        if (auto* g = behaviourCast<const UiGroup>(b.get()); g && g->isActiveAndEnabled())
            alpha *= g->alpha();
    if (alpha <= 0) return;
    const RectTransform* t = o->get<RectTransform>();
    // A page strip is one window wide but lays its pages out past its own edge, so an object outside
    // the window skips only its own drawing.
    const bool outside =
        window >= 0 && t && t->laidOut() && !overlaps(t->lastScreenRect(), windows_[window].rect);
    if (t && t->laidOut() && !outside)
        for (const auto& b : o->behaviours())
            if (auto* g = behaviourCast<UiGraphic>(b.get()); g && g->drawn())
                record(cr, *g, *t, alpha, scale, window);
    // The window is added after the object's own graphics are recorded, so it cuts the children
    // and not the object itself. `window` is this call's copy, so siblings keep the outer one.
    const RectClip* clip = o->get<RectClip>();
    if (clip && clip->isActiveAndEnabled() && t && t->laidOut()) {
        windows_.push_back({t->lastScreenRect(), window});
        window = int(windows_.size()) - 1;
    }
    for (SceneObject* child : o->children()) collectTree(cr, child, alpha, scale, window);
}

void UiRenderer::record(cairo_t* cr, UiGraphic& graphic, const RectTransform& t, float alpha, float scale,
                        int window) {
    Drawn d;
    d.key = &graphic;
    d.graphic = &graphic;
    d.stamp = graphic.visualStamp();
    d.matrix = t.lastDrawMatrix();
    d.layout = t.lastLayoutRect();
    d.alpha = alpha, d.scale = scale;
    d.window = window;
    d.shared = graphic.sharedLook();
    // Cairo would refuse a flat matrix and stop drawing altogether.
    if (d.matrix.invertible()) {
        UiDrawContext context{d.layout, alpha, scale};
        Affine toFrame = d.matrix;
        // The shift moves into the rectangle and leaves the matrix, or it would count twice:
        // layout x 5 with tx 12 gives 17.
        if (straight(d.matrix)) context.rect.x += d.matrix.tx, context.rect.y += d.matrix.ty, toFrame = {};
        if (!graphic.drawnBounds(cr, context, toFrame, d.box))
            d.box = {0, 0, float(width_), float(height_)};  // unknown: a change redraws everything
        for (int w = window; w >= 0; w = windows_[w].parent) d.box = cut(d.box, windows_[w].rect);
    }
    // A flat graphic is listed too, with its default box, so the next comparison has an entry to
    // set against it.
    drawn_.push_back(std::move(d));
}

bool UiRenderer::sameWindows(int before, int now) const {
    // Indices from two walks mean nothing to each other, so both chains are climbed in step and
    // their rectangles compared.
    for (; before >= 0 && now >= 0; before = windowsBefore_[before].parent, now = windows_[now].parent)
        if (!(windowsBefore_[before].rect == windows_[now].rect)) return false;
    // Both must run out together; a chain with one more window is a different clip.
    return before < 0 && now < 0;
}

void UiRenderer::wantImages(cairo_t* cr, const Drawn& d) {
    const Affine& m = d.matrix;
    if (!m.invertible()) return;
    Rect r = d.layout;
    if (straight(m)) {
        r.x += m.tx, r.y += m.ty;
        d.graphic->wantImages(cr, {r, d.alpha, d.scale});
        return;
    }
    // Clipping windows do not move pixels, so only the matrix that drawGraphic() sets matters here.
    cairo_save(cr);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr, &matrix);
    d.graphic->wantImages(cr, {r, d.alpha, d.scale});
    cairo_restore(cr);
}

void UiRenderer::drawGraphic(cairo_t* cr, const Drawn& d) {
    const Affine& m = d.matrix;
    if (!m.invertible()) return;
    cairo_save(cr);
    // The windows above, outermost first, as nested clips give.
    int chain[64];
    int depth = 0;
    // Gathered from the innermost outwards, then read from the end. The rectangles are in frame
    // pixels, so they are clipped before the graphic's matrix is set.
    for (int w = d.window; w >= 0 && depth < 64; w = windows_[w].parent) chain[depth++] = w;
    while (depth > 0) {
        const Rect& inner = windows_[chain[--depth]].rect;
        cairo_rectangle(cr, inner.x, inner.y, inner.w, inner.h);
        cairo_clip(cr);
    }
    Rect r = d.layout;
    if (straight(m)) {
        r.x += m.tx, r.y += m.ty;
    } else {
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_transform(cr, &matrix);
    }
    d.graphic->draw(cr, {r, d.alpha, d.scale});
    cairo_restore(cr);
}

}  // namespace platform
