#pragma once
// SpriteRenderer: the component that draws a sprite at its object's transform.
//
//   auto* r = object->add<platform::SpriteRenderer>();
//   r->setSprite(sprite);
//   r->setSortingLayer("Tops");  r->setSortingOrder(3);
//   r->setMaterial(hairMaterial);              // shared; null draws the sprite's own colours
//
// It draws while it is active and enabled (the behaviour's own enabled flag, so setEnabled(false)
// hides it) and holds a valid sprite. Back to front, sprites sort by sorting layer (the index in
// SortingLayers), then sorting order, then object creation order; DrawGroup changes that for a
// subtree. maskInteraction chooses whether SpriteMasks cut it. The tint multiplies every pixel
// (alpha too); flipX / flipY mirror the sprite about its pivot. Every setter marks a visual change.
// Copies (Scene::instantiate) share the sprite image and the material.
#include <memory>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public BehaviourOf<SpriteRenderer> {
   public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

    const std::string& sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(std::string layer);
    int sortingLayerIndex() const;
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    MaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(MaskInteraction interaction);
    Color color() const { return color_; }
    void setColor(Color tint);
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip);
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip);

    // Shown: active, enabled and with a sprite to show.
    bool drawn() const;
    // Image pixel space -> world space, flips included.
    Affine pixelToWorld() const;
    // World-space axis-aligned box around the drawn sprite.
    Rect worldBounds() const;

    void onEnable() override;
    void onDisable() override;
    void references(RefVisitor& v) override;

   private:
    Sprite sprite_;
    std::shared_ptr<Material> material_;
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
    MaskInteraction maskInteraction_ = MaskInteraction::None;
    Color color_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace platform
