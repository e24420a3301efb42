/*
 * Converts between image pixels, y down, and local units, y up.
 */
#include "platform/render/Sprite.hpp"

namespace platform {

Affine Sprite::pixelToLocal() const {
    const float s = pixelsPerUnit > 0 ? 1.f / pixelsPerUnit : 0.f;
    return {s, 0, 0, -s, -pivot.x * s, pivot.y * s};
}

// A 64 by 96 image with pivot (32, 48) at 100 pixels per unit gives (-0.32, -0.48, 0.64, 0.96).
Rect Sprite::localRect() const {
    if (!valid()) return {};
    const float s = 1.f / pixelsPerUnit;
    const float w = float(image->width()), h = float(image->height());
    return {-pivot.x * s, (pivot.y - h) * s, w * s, h * s};
}

Vec2 Sprite::localToPixel(Vec2 local) const {
    return {local.x * pixelsPerUnit + pivot.x, pivot.y - local.y * pixelsPerUnit};
}

}  // namespace platform
