/*
 * Turns a frame's pixel size into the canvas scale and rectangle, and marks a visual change when a
 * setting really differs or the canvas is switched on or off.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>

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

void Canvas::setScaleMode(CanvasScale mode) {
    if (mode == mode_) return;
    mode_ = mode;
    markVisualChange();
}

// setReferenceResolution() refuses sizes of zero or less, so these divisions hold. With the
// default 1080x1920 reference and a 1920x1080 frame, Expand takes min(1.78, 0.5625), and rectFor()
// then gives about 3413x1920 units.
float Canvas::scaleFor(int frameWidth, int frameHeight) const {
    if (frameWidth <= 0) return 1.f;
    const float byWidth = float(frameWidth) / reference_.x;
    if (mode_ != CanvasScale::Expand || frameHeight <= 0) return byWidth;
    return std::min(byWidth, float(frameHeight) / reference_.y);
}

Rect Canvas::rectFor(int frameWidth, int frameHeight) const {
    const float s = scaleFor(frameWidth, frameHeight);
    return {0, 0, float(frameWidth) / s, float(frameHeight) / s};
}

void Canvas::onEnable() { markVisualChange(); }
void Canvas::onDisable() { markVisualChange(); }

}  // namespace platform
