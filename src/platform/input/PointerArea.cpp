/*
 * Carries a world point back through the sprite's transform and tests it in the image's own
 * pixels, which covers rotation and scale without special cases. Picking goes through the sorted
 * draw list from its last item and stops at the first area that contains the point.
 */
#include "platform/input/PointerArea.hpp"

#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {

bool PointerArea::contains(Vec2 world) const {
    const SpriteRenderer* r = object() ? object()->get<SpriteRenderer>() : nullptr;
    return r && r->drawn() && contains(*r, world);
}

bool PointerArea::contains(const SpriteRenderer& renderer, Vec2 world) const {
    const Sprite& sprite = renderer.sprite();
    if (!sprite.valid()) return false;
    const Affine toPixel = renderer.pixelToWorld().inverse();
    if (toPixel.determinant() == 0) return false;
    const Vec2 p = toPixel.apply(world);
    const Image& image = *sprite.image;
    if (p.x < 0 || p.y < 0 || p.x > float(image.width()) || p.y > float(image.height())) return false;
    if (rectangleOnly_) return true;
    // The rectangle test accepts the far edge: in a 64-pixel-wide image p.x can be 64, and the
    // clamp makes it column 63.
    const int x = std::min(int(std::floor(p.x)), image.width() - 1);
    const int y = std::min(int(std::floor(p.y)), image.height() - 1);
    // The default 0.1 becomes 25.5, so alpha 26 catches and 25 does not.
    return image.pixel(x, y).a > alphaThreshold_ * 255.f;
}

SceneObject* pickWorldObject(const Engine& engine, Vec2 world) {
    const DrawList list = sortedDrawList(engine);
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
        SceneObject* o = it->renderer->object();
        const PointerArea* area = o->get<PointerArea>();
        if (area && area->isActiveAndEnabled() && area->contains(*it->renderer, world)) return o;
    }
    return nullptr;
}

}  // namespace platform
