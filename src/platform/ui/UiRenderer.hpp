#pragma once
// UiRenderer: draws the UI over the world, as an overlay of the Renderer.
//
//   platform::UiRenderer ui(engine);   // draws that engine's canvases
//   renderer.addOverlay(&ui);          // the renderer calls drawOverlay() whenever it composes
//
// It draws only when called: the Renderer decides when (a visual change, a new frame size). Each
// call brings the UI layout up to date for the frame size (UiLayout::ensure), then draws every
// active canvas in draw order and in each the graphics of every active object in tree order, so
// children cover their parents and later siblings earlier ones. UiGroup alphas multiply down the
// tree; a subtree whose alpha reaches zero is skipped. A graphic of a scaled or turned element (or one
// under such a parent) draws through its RectTransform's draw matrix, so images and text turn and
// scale with it; one squashed to zero draws nothing. The others draw straight into frame pixels. The
// stored rectangles and matrices are the ones hit testing reads, so what is pressed is what was drawn.
#include <cairo.h>

#include "platform/core/Math.hpp"
#include "platform/render/RenderOverlay.hpp"

namespace platform {

class Engine;
class RectTransform;
class SceneObject;
class UiGraphic;

class UiRenderer : public RenderOverlay {
   public:
    explicit UiRenderer(Engine& engine) : engine_(engine) {}
    void drawOverlay(cairo_t* cr, int width, int height) override;

   private:
    // `window` (when given) is the screen rectangle of the clipping window above: what lies wholly
    // outside it is not drawn, but its children still are looked at, as they may lie elsewhere.
    void drawTree(cairo_t* cr, SceneObject* o, float alpha, float scale, const Rect* window = nullptr);
    void drawGraphic(cairo_t* cr, UiGraphic& graphic, const RectTransform& rect, float alpha, float scale);
    Engine& engine_;
};

}  // namespace platform
