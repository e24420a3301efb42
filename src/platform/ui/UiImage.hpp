#pragma once
// UiImage: a sprite (or a plain colour) filling a UI element's rectangle.
//
//   auto* image = button->add<platform::UiImage>();
//   image->setSprite(buttonSprite);            // no sprite: the rectangle is filled with the colour
//   image->setMaterial(hairMaterial);          // optional, recolours like a world sprite
//   image->setColor(Color::bytes(255, 200, 220));
//   image->setPreserveAspect(true);            // fit inside the rectangle, centred, uncut
//
// The sprite's whole image is stretched over the rectangle (its pivot and pixels per unit do not
// matter in the UI). The material's gradient map recolours it first, then the colour multiplies it.
// A raycast target by default. Copies share the sprite image and the material.
#include <cairo.h>

#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace platform {

class DerivedImages;

class UiImage : public BehaviourOf<UiImage, UiGraphic> {
   public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve);

    // The part of `rect` the image covers (all of it unless the aspect is kept).
    Rect imageRect(const Rect& rect) const;
    void draw(cairo_t* cr, const UiDrawContext& context) override;
    void wantImages(cairo_t* cr, const UiDrawContext& context) override;
    std::shared_ptr<const void> sharedLook() const override;

   private:
    Sprite sprite_;
    std::shared_ptr<Material> material_;
    bool preserveAspect_ = false;
};

// Draws a sprite's image stretched over `dest` (cairo user space), recoloured by the material's
// gradient map when it has one, multiplied by `tint` and painted at `alpha`. No-op without an image.
// What it derives (recoloured, tinted, resampled) stays in `cache` for the next frame.
void drawSpriteInRect(cairo_t* cr, DerivedImages& cache, const Sprite& sprite, const Material* material,
                      const Rect& dest, Color tint, float alpha);
// Names to `cache` (DerivedImages::want) the resample that drawSpriteInRect() with the same arguments
// and the same cr matrix would ask for.
void wantSpriteInRect(cairo_t* cr, DerivedImages& cache, const Sprite& sprite, const Material* material,
                      const Rect& dest, Color tint, float alpha);

}  // namespace platform
