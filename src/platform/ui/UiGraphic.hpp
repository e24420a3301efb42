#pragma once
// UiGraphic: the base of every UI element that draws (UiImage, Label). It needs a RectTransform on
// its object and draws into the rectangle the layout pass gave it.
//
//   image->setColor(Color::bytes(255, 248, 252));   // tint, alpha included
//   image->setRaycastTarget(false);                  // let the pointer through this graphic
//   image->setDrawingEnabled(false);                 // an invisible area that still catches it
//
// A graphic draws while it is active and enabled and its drawing is on; it catches the pointer
// while it is active and enabled and a raycast target, drawn or not. Controls (Button, Toggle...)
// multiply a transition tint into their target graphic to show pressed or disabled; the colour the
// graphic draws with is color() times that tint, its alpha also times the UiGroup alphas above.
// Setters mark a visual change.
#include <cairo.h>

#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Damage.hpp"

namespace platform {

// A graphic draws into `rect` in cairo's user space, which the renderer has set up: frame pixels
// (origin top-left) for an element that is neither scaled nor turned, otherwise the element's
// unturned layout rectangle with the cairo matrix doing the rest.
struct UiDrawContext {
    Rect rect;
    float alpha = 1;  // the product of the UiGroup alphas above
    float scale = 1;  // frame pixels per canvas unit
};

class UiGraphic : public Behaviour {
   public:
    Color color() const { return color_; }
    void setColor(Color color);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }
    bool drawingEnabled() const { return drawingEnabled_; }
    void setDrawingEnabled(bool enabled);
    Color transitionTint() const { return tint_; }
    void setTransitionTint(Color tint);

    // color() times the transition tint.
    Color shownColor() const;
    bool drawn() const { return drawingEnabled_ && isActiveAndEnabled(); }
    bool catchesPointer() const { return raycastTarget_ && isActiveAndEnabled(); }

    bool isKind(const void* kind) const override {
        return kind == kindOf<UiGraphic>() || Behaviour::isKind(kind);
    }
    using KindOfClass = UiGraphic;

    virtual void draw(cairo_t* cr, const UiDrawContext& context) = 0;
    // Where draw() would put pixels, as a box in frame pixels; `toFrame` maps the context's space to
    // frame pixels and cr is the frame's, for measuring only. False when it cannot tell without drawing.
    // By default the context's rectangle: a graphic that draws outside its rectangle says so here.
    virtual bool drawnBounds(cairo_t* cr, const UiDrawContext& context, const Affine& toFrame, PixelBox& out);
    // What the graphic draws through that other objects share and may change (a material's strip);
    // draw() depends on nothing else but its own state, which marks a visual change when it changes.
    virtual std::shared_ptr<const void> sharedLook() const { return nullptr; }
    // Called with the cr and context draw() gets next, before any graphic of the frame draws: names
    // the images draw() will resample (DerivedImages::want), so a frame makes its misses together.
    virtual void wantImages(cairo_t* /*cr*/, const UiDrawContext& /*context*/) {}

    void onEnable() override;
    void onDisable() override;

   protected:
    UiGraphic() = default;
    UiGraphic(const UiGraphic&) = default;

   private:
    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
    bool drawingEnabled_ = true;
};

}  // namespace platform
