#include "platform/ui/UiGraphic.hpp"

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

void UiGraphic::onEnable() { markVisualChange(); }
void UiGraphic::onDisable() { markVisualChange(); }

}  // namespace platform
