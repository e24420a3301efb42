#include "platform/ui/Canvas.hpp"

namespace platform {

void Canvas::setReferenceResolution(Vec2 size) {
    if (size == reference_ || size.x <= 0 || size.y <= 0) return;
    reference_ = size;
    markVisualChange();
}

void Canvas::setSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    markVisualChange();
}

float Canvas::scaleFor(int frameWidth) const {
    return frameWidth > 0 ? float(frameWidth) / reference_.x : 1.f;
}

Rect Canvas::rectFor(int frameWidth, int frameHeight) const {
    const float s = scaleFor(frameWidth);
    return {0, 0, float(frameWidth) / s, float(frameHeight) / s};
}

void Canvas::onEnable() { markVisualChange(); }
void Canvas::onDisable() { markVisualChange(); }

}  // namespace platform
