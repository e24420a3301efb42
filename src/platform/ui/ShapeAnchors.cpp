/*
 * Swaps a RectTransform between two placements, writing only on the first call or a change of
 * shape.
 */
#include "platform/ui/ShapeAnchors.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

void ShapeAnchors::applyFor(bool wide) {
    RectTransform* r = object() ? object()->get<RectTransform>() : nullptr;
    if (!r) return;
    if (!kept_) {
        // Must be read before anything is written below, or the landscape values would be kept as
        // upright.
        upright_ = {r->anchorMin(), r->anchorMax(), r->sizeDelta(), r->pivot()};
        kept_ = true;
    } else if (wide == wide_) {
        return;
    }
    wide_ = wide;
    const Placement& p = wide ? landscape : upright_;
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setSizeDelta(p.sizeDelta);
    r->setPivot(p.pivot);
}

}  // namespace platform
