#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
//   auto* rect = panel->add<platform::RectTransform>();
//   rect->setAnchors({0, 0}, {1, 0.34f});     // the bottom third of the parent, full width
//   rect->setSizeDelta({-40, 0});             // 20 canvas pixels in from either side
//   title->setPivot({0.5f, 1});  title->setAnchoredPosition({0, -20});
//
// Canvas units are reference pixels (see Canvas) with y pointing up, as UI layouts are usually
// written. The anchors are fractions of the parent's rectangle: the corner points anchorMin and
// anchorMax span a region of it; sizeDelta is how much larger than that region the element is, and
// anchoredPosition moves the element's pivot from the pivot's place in the region. With both anchors
// on one point, sizeDelta is just the element's size. The element on the Canvas object itself always
// covers the whole canvas; an object under a canvas without a RectTransform passes its parent's
// rectangle on unchanged.
//
// The object's local scale and rotation (degrees, counter-clockwise) turn and scale the element
// about its pivot after it is placed, and with it everything below it: children are laid out in
// their parent's unscaled rectangle and then carried along, so a bar with its pivot at its left edge
// and a horizontal scale of 0.4 shows its left 40 %, and a button turned 180° draws and is hit
// upside down. The Canvas object's own scale and rotation do not count (the canvas scale does that).
//
// Rectangles are computed by the UI layout pass (UiLayout) for a frame size and stored here:
// canvasRect() in canvas units, before any scale or rotation; layoutRect() the same in frame pixels
// (origin top-left, y down) and drawMatrix() what then scales and turns it into place, as drawn and
// hit-tested; screenRect() the frame-pixel bounds of the result. Each brings the layout up to date
// first when something has changed since it ran, so they never answer with a layout older than the
// scene. Every setter marks a visual change.
#include <cstdint>
#include <optional>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Canvas;

class RectTransform : public BehaviourOf<RectTransform> {
   public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);

    // The element's rectangle for a parent rectangle, both in canvas units (y up).
    Rect rectIn(const Rect& parent) const;

    // As of the last layout (brought up to date first); empty when not under an active canvas.
    Rect canvasRect() const;
    Rect screenRect() const;
    Rect layoutRect() const;
    Affine drawMatrix() const;
    // Where a frame point lies in layoutRect()'s unturned space; nullopt when the element is
    // squashed flat (a zero scale) or not laid out.
    std::optional<Vec2> toLayout(Vec2 frame) const;
    // The canvas this element was last laid out in, or null.
    Canvas* canvas() const;
    // The stored results as they are, without bringing the layout up to date (for the layout's own
    // readers: drawing and hit testing right after a pass).
    bool laidOut() const;
    bool ensureLayout() const;
    const Rect& lastScreenRect() const { return screenRect_; }
    const Rect& lastLayoutRect() const { return layoutRect_; }
    const Affine& lastDrawMatrix() const { return drawMatrix_; }
    // Whether the element, as stored, covers the frame point where it is drawn.
    bool lastCovers(Vec2 frame) const;

    void onEnable() override;
    void onDisable() override;

   private:
    friend class UiLayout;
    void change(Vec2& field, Vec2 value);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    // Written by the layout pass.
    Rect canvasRect_;
    Rect screenRect_;
    Rect layoutRect_;
    Affine drawMatrix_;
    Canvas* canvas_ = nullptr;
    std::uint64_t layoutStamp_ = 0;
};

}  // namespace platform
