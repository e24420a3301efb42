/*
 * Works out an element's rectangle from its anchors, size and pivot, and hands out what the layout
 * pass stored for it. A setter changes its field and marks a visual change. The getters call
 * ensureLayout(), which may run the pass, then check laidOut(), so an element the pass did not
 * reach gives a default value instead of an old result.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/core/Engine.hpp"
#include "platform/ui/UiLayout.hpp"

namespace platform {

void RectTransform::change(Vec2& field, Vec2 value) {
    // Setting the value already held marks nothing, so repeating the same placement each frame
    // costs no redraw.
    if (field == value) return;
    field = value;
    markVisualChange();
}

void RectTransform::setAnchorMin(Vec2 a) { change(anchorMin_, a); }
void RectTransform::setAnchorMax(Vec2 a) { change(anchorMax_, a); }
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    change(anchorMin_, min);
    change(anchorMax_, max);
}
void RectTransform::setAnchoredPosition(Vec2 p) { change(anchoredPosition_, p); }
void RectTransform::setSizeDelta(Vec2 s) { change(sizeDelta_, s); }
void RectTransform::setPivot(Vec2 p) { change(pivot_, p); }

// In a parent 1000 wide, anchors at x 0 and 1 with a sizeDelta of -40 give a width of 960. A pivot
// of 0.5 puts the left edge at 20, while a pivot of 0 puts it at 0 and leaves all 40 on the right.
Rect RectTransform::rectIn(const Rect& parent) const {
    const float x0 = parent.x + anchorMin_.x * parent.w, x1 = parent.x + anchorMax_.x * parent.w;
    const float y0 = parent.y + anchorMin_.y * parent.h, y1 = parent.y + anchorMax_.y * parent.h;
    const float w = x1 - x0 + sizeDelta_.x, h = y1 - y0 + sizeDelta_.y;
    // The pivot's place in the anchor region, moved by anchoredPosition.
    const float px = x0 + (x1 - x0) * pivot_.x + anchoredPosition_.x;
    const float py = y0 + (y1 - y0) * pivot_.y + anchoredPosition_.y;
    return {px - pivot_.x * w, py - pivot_.y * h, w, h};
}

// Without an engine nothing is laid out.
bool RectTransform::ensureLayout() const {
    if (!engine()) return false;
    UiLayout::of(*engine()).ensure();
    return laidOut();
}

Rect RectTransform::canvasRect() const {
    ensureLayout();
    return laidOut() ? canvasRect_ : Rect{};
}

Rect RectTransform::screenRect() const {
    ensureLayout();
    return laidOut() ? screenRect_ : Rect{};
}

Rect RectTransform::layoutRect() const {
    ensureLayout();
    return laidOut() ? layoutRect_ : Rect{};
}

Affine RectTransform::drawMatrix() const {
    ensureLayout();
    return laidOut() ? drawMatrix_ : Affine{};
}

std::optional<Vec2> RectTransform::toLayout(Vec2 frame) const {
    ensureLayout();
    if (!laidOut() || !drawMatrix_.invertible()) return std::nullopt;
    return drawMatrix_.inverse().apply(frame);
}

bool RectTransform::lastCovers(Vec2 frame) const {
    if (!laidOut() || !drawMatrix_.invertible()) return false;
    // The point is carried back to unturned space, because the bounds of a turned element also
    // take in corners it does not cover.
    return layoutRect_.contains(drawMatrix_.inverse().apply(frame));
}

Canvas* RectTransform::canvas() const {
    ensureLayout();
    return laidOut() ? canvas_ : nullptr;
}

bool RectTransform::laidOut() const {
    // Stamp 0 means never laid out; any other stamp must match the current pass.
    return engine() && layoutStamp_ != 0 && layoutStamp_ == UiLayout::of(*engine()).stamp();
}

void RectTransform::onEnable() { markVisualChange(); }
void RectTransform::onDisable() { markVisualChange(); }

}  // namespace platform
