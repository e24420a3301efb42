/*
 * Holds the look shared by drawable UI elements: colour, transition tint and drawing switch. The
 * setters here return early when the value is unchanged, so only a real difference marks a visual
 * change; enabling and disabling mark one regardless.
 */
#include "platform/ui/UiGraphic.hpp"

#include <algorithm>

namespace platform {

void UiGraphic::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    markVisualChange();
}

void UiGraphic::setDrawingEnabled(bool enabled) {
    if (enabled == drawingEnabled_) return;
    drawingEnabled_ = enabled;
    markVisualChange();
}

void UiGraphic::setTransitionTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    markVisualChange();
}

Color UiGraphic::shownColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

bool UiGraphic::drawnBounds(cairo_t*, const UiDrawContext& context, const Affine& toFrame, PixelBox& out) {
    const Rect& r = context.rect;
    // All four corners are mapped because a turn can make any of them the extreme; a 10 by 20
    // rectangle turned a quarter round gives a 20 by 10 box.
    const Vec2 c[] = {toFrame.apply({r.x, r.y}), toFrame.apply({r.x + r.w, r.y}),
                      toFrame.apply({r.x, r.y + r.h}), toFrame.apply({r.x + r.w, r.y + r.h})};
    out = {c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c)
        out = {std::min(out.x0, p.x), std::min(out.y0, p.y), std::max(out.x1, p.x), std::max(out.y1, p.y)};
    return true;
}

void UiGraphic::onEnable() { markVisualChange(); }
void UiGraphic::onDisable() { markVisualChange(); }

}  // namespace platform
