/*
 * Keeps the state that decides how a sprite looks and derives its placement from that state on
 * demand. Setters store a value and mark a visual change, and all but the sprite's return early
 * when the value is unchanged. Nothing derived is cached: the layer index, the transform and the
 * bounds are worked out on each call.
 */
#include "platform/render/SpriteRenderer.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SortingLayers.hpp"

namespace platform {

void SpriteRenderer::setSprite(Sprite sprite) {
    // No equality test here, so setting the same sprite again still marks a change.
    sprite_ = std::move(sprite);
    markVisualChange();
}

void SpriteRenderer::setMaterial(std::shared_ptr<Material> material) {
    // Compares pointers, not contents.
    if (material == material_) return;
    material_ = std::move(material);
    if (material_ && engine()) material_->shownBy(engine()->revisionToken());
    markVisualChange();
}

void SpriteRenderer::setSortingLayer(std::string layer) {
    if (layer == sortingLayer_) return;
    sortingLayer_ = std::move(layer);
    markVisualChange();
}

int SpriteRenderer::sortingLayerIndex() const { return SortingLayers::of(engine()).indexOf(sortingLayer_); }

void SpriteRenderer::setSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    markVisualChange();
}

void SpriteRenderer::setMaskInteraction(MaskInteraction interaction) {
    if (interaction == maskInteraction_) return;
    maskInteraction_ = interaction;
    markVisualChange();
}

void SpriteRenderer::setColor(Color tint) {
    if (tint == color_) return;
    color_ = tint;
    markVisualChange();
}

void SpriteRenderer::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    markVisualChange();
}

void SpriteRenderer::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    markVisualChange();
}

bool SpriteRenderer::drawn() const { return isActiveAndEnabled() && sprite_.valid(); }

Affine SpriteRenderer::pixelToWorld() const {
    const Affine flip{flipX_ ? -1.f : 1.f, 0, 0, flipY_ ? -1.f : 1.f, 0, 0};
    const Affine world = object() ? object()->worldMatrix() : Affine{};
    // The rightmost factor applies first: pixels go to local space, are mirrored there about the
    // local origin, then follow the object.
    return world * flip * sprite_.pixelToLocal();
}

Rect SpriteRenderer::worldBounds() const {
    // Must come before the image is dereferenced below.
    if (!sprite_.valid()) return {};
    const Affine m = pixelToWorld();
    const float w = float(sprite_.image->width()), h = float(sprite_.image->height());
    // Rotation or a flip can make any corner the extreme one, so all four are compared: x values
    // 2, -1, 2, -1 give x0 = -1 and width 3.
    const Vec2 corners[] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Enabling goes through the behaviour's own flag, which knows nothing of drawing; these keep the
// renderer from missing it.
void SpriteRenderer::onEnable() { markVisualChange(); }
void SpriteRenderer::onDisable() { markVisualChange(); }

// The sprite, material, tint and mask interaction are not passed to the visitor.
void SpriteRenderer::references(RefVisitor& v) {
    v.value("sortingLayer", sortingLayer_);
    v.value("sortingOrder", sortingOrder_);
    v.value("flipX", flipX_);
    v.value("flipY", flipY_);
}

}  // namespace platform
