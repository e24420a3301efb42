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
//
// findDamage() walks the tree and keeps, for each graphic it will draw, what decides its pixels (its
// visual stamp, matrix, rectangle, alpha, clipping windows, shared material strip) and where they go
// (UiGraphic::drawnBounds); what differs from the last walk is the UI's damage, and drawOverlay() then
// draws only the graphics that meet the frame's damage.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Damage.hpp"
#include "platform/render/RenderOverlay.hpp"

namespace platform {

class Engine;
class RectTransform;
class SceneObject;
class UiGraphic;

class UiRenderer : public RenderOverlay {
   public:
    explicit UiRenderer(Engine& engine) : engine_(engine) {}
    bool findDamage(cairo_t* cr, int width, int height, Damage& damage) override;
    void drawOverlay(cairo_t* cr, int width, int height) override;

   private:
    // A clipping window: its screen rectangle and the window above it (-1: none).
    struct Window {
        Rect rect;
        int parent = -1;
    };
    struct Drawn {
        const void* key = nullptr;
        PixelBox box;
        UiGraphic* graphic = nullptr;
        std::uint64_t stamp = 0;
        Affine matrix;
        Rect layout;
        float alpha = 1, scale = 1;
        int window = -1;
        std::shared_ptr<const void> shared;
    };

    void collect(cairo_t* cr, int width, int height);
    // `window` (when given) indexes the clipping window above: what lies wholly outside it is not
    // drawn, but its children still are looked at, as they may lie elsewhere.
    void collectTree(cairo_t* cr, SceneObject* o, float alpha, float scale, int window);
    void record(cairo_t* cr, UiGraphic& graphic, const RectTransform& rect, float alpha, float scale,
                int window);
    bool sameWindows(int before, int now) const;
    void wantImages(cairo_t* cr, const Drawn& drawn);
    void drawGraphic(cairo_t* cr, const Drawn& drawn);

    Engine& engine_;
    int width_ = 0, height_ = 0;
    std::vector<Window> windows_, windowsBefore_;
    std::vector<Drawn> drawn_, drawnBefore_;
    SequenceDiff diff_;
    const Damage* damage_ = nullptr;  // the frame's, from findDamage() to the drawOverlay() after it
    bool collected_ = false;
};

}  // namespace platform
