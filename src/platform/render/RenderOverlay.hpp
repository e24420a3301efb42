#pragma once
// RenderOverlay: something drawn over the world in the window frame, the UI toolkit above all.
//
//   class Canvas : public platform::RenderOverlay {
//       void drawOverlay(cairo_t* cr, int width, int height) override;   // pixels, origin top-left
//   };
//   renderer.addOverlay(&canvas);
//
// The Renderer calls every registered overlay after the world, in registration order, each time it
// composes a frame; cr comes with an identity matrix and the default state, and the overlay may
// leave it in any state (each gets a fresh save/restore). An overlay that changes what it shows
// marks a visual change, or the renderer will not compose again.
//
// A composition may redraw only part of the frame. Before drawing, the renderer asks each overlay
// findDamage(): an overlay that can tell adds the frame pixels its drawing changed since its last
// call and returns true; the default returns false, and the whole frame is drawn. drawOverlay() then
// runs with cr clipped to the frame's whole damage (the world's and every overlay's: `damage`, which
// stays valid until drawOverlay returns), over the last frame's pixels, and must draw everything it
// shows inside that clip.
#include <cairo.h>

namespace platform {

class Damage;

class RenderOverlay {
   public:
    virtual ~RenderOverlay() = default;
    // cr is the frame's, for measuring (text shaping) only: nothing may be drawn through it here.
    virtual bool findDamage(cairo_t*, int /*width*/, int /*height*/, Damage& /*damage*/) { return false; }
    virtual void drawOverlay(cairo_t* cr, int width, int height) = 0;
};

}  // namespace platform
