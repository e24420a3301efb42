#pragma once
// ShapeAnchors: a second placement of a UI element for a canvas wider than tall.
//
//   auto* shape = panel->add<platform::ShapeAnchors>();
//   shape->landscape = {{1, 0}, {1, 1}, {1080, -120}, {1, 0}};   // anchors, size, pivot
//
// The layout pass calls applyFor() before it places the element: the first call keeps the
// element's own anchors, size delta and pivot as its upright placement, and whenever the canvas's
// shape changes the placement for the new shape goes on the RectTransform. The anchored position
// is left alone, so animations that move the element keep working in either shape.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

struct Placement {
    Vec2 anchorMin, anchorMax, sizeDelta, pivot{0.5f, 0.5f};
};

class ShapeAnchors : public BehaviourOf<ShapeAnchors> {
   public:
    Placement landscape;

    void applyFor(bool wide);
    void onEnable() override { markVisualChange(); }

   private:
    Placement upright_;
    bool kept_ = false, wide_ = false;
};

}  // namespace platform
