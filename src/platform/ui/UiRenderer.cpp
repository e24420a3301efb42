#include "platform/ui/UiRenderer.hpp"

#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectClip.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"
#include "platform/ui/UiLayout.hpp"

namespace platform {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void UiRenderer::drawOverlay(cairo_t* cr, int width, int height) {
    UiLayout& layout = UiLayout::of(engine_);
    layout.ensure(width, height);
    for (Canvas* canvas : layout.canvases()) drawTree(cr, canvas->object(), 1.f, canvas->scaleFactor());
}

void UiRenderer::drawTree(cairo_t* cr, SceneObject* o, float alpha, float scale, const Rect* window) {
    if (!o->activeInHierarchy()) return;
    for (const auto& b : o->behaviours())
        if (auto* g = dynamic_cast<const UiGroup*>(b.get()); g && g->isActiveAndEnabled())
            alpha *= g->alpha();
    if (alpha <= 0) return;
    const RectTransform* t = o->get<RectTransform>();
    // A page strip is one window wide but lays its pages out past its own edge, so an object outside
    // the window skips only its own drawing.
    const bool outside = window && t && t->laidOut() && !overlaps(t->lastScreenRect(), *window);
    if (t && t->laidOut() && !outside)
        for (const auto& b : o->behaviours())
            if (auto* g = dynamic_cast<UiGraphic*>(b.get()); g && g->drawn())
                drawGraphic(cr, *g, *t, alpha, scale);
    const RectClip* clip = o->get<RectClip>();
    if (!clip || !clip->isActiveAndEnabled() || !t || !t->laidOut()) {
        for (SceneObject* child : o->children()) drawTree(cr, child, alpha, scale, window);
        return;
    }
    const Rect inner = t->lastScreenRect();
    cairo_save(cr);
    cairo_rectangle(cr, inner.x, inner.y, inner.w, inner.h);
    cairo_clip(cr);
    for (SceneObject* child : o->children()) drawTree(cr, child, alpha, scale, &inner);
    cairo_restore(cr);
}

void UiRenderer::drawGraphic(cairo_t* cr, UiGraphic& graphic, const RectTransform& t, float alpha,
                             float scale) {
    const Affine& m = t.lastDrawMatrix();
    Rect r = t.lastLayoutRect();
    // Cairo would refuse a flat matrix and stop drawing altogether.
    if (!m.invertible()) return;
    cairo_save(cr);
    constexpr float kSame = 1e-6f;
    if (std::abs(m.a - 1) < kSame && std::abs(m.d - 1) < kSame && std::abs(m.b) < kSame &&
        std::abs(m.c) < kSame) {
        // Neither scaled nor turned: straight into frame pixels, so images stay pixel-sharp.
        r.x += m.tx, r.y += m.ty;
    } else {
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_transform(cr, &matrix);
    }
    graphic.draw(cr, {r, alpha, scale});
    cairo_restore(cr);
}

}  // namespace platform
