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
#include <cairo.h>

namespace platform {

class RenderOverlay {
   public:
    virtual ~RenderOverlay() = default;
    virtual void drawOverlay(cairo_t* cr, int width, int height) = 0;
};

}  // namespace platform
