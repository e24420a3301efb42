#include "platform/ui/UiRenderer.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"
#include "platform/ui/UiLayout.hpp"

namespace platform {

void UiRenderer::drawOverlay(cairo_t* cr, int width, int height) {
    UiLayout::ensure(width, height);
    for (Canvas* canvas : UiLayout::canvases()) drawTree(cr, canvas->object(), 1.f, canvas->scaleFactor());
}

void UiRenderer::drawTree(cairo_t* cr, SceneObject* o, float alpha, float scale) {
    if (!o->activeInHierarchy()) return;
    for (const auto& b : o->behaviours())
        if (auto* g = dynamic_cast<const UiGroup*>(b.get()); g && g->isActiveAndEnabled())
            alpha *= g->alpha();
    if (alpha <= 0) return;
    const RectTransform* t = o->get<RectTransform>();
    if (t && t->laidOut())
        for (const auto& b : o->behaviours())
            if (auto* g = dynamic_cast<UiGraphic*>(b.get()); g && g->drawn()) {
                cairo_save(cr);
                g->draw(cr, {t->lastScreenRect(), alpha, scale});
                cairo_restore(cr);
            }
    for (SceneObject* child : o->children()) drawTree(cr, child, alpha, scale);
}

}  // namespace platform
