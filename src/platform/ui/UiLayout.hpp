#pragma once
// UiLayout: the pass that turns canvases and RectTransforms into rectangles in frame pixels.
//
//   auto& layout = platform::UiLayout::of(engine);  // one layout state per engine
//   layout.ensure();                                // for the screen size, if anything changed
//   layout.ensure(width, height);                   // for a given frame size
//   for (platform::Canvas* c : layout.canvases()) ...   // draw order
//
// A pass walks every active root canvas of the engine's live scenes (the persistent scene, then the
// active one) and stores in each active RectTransform its rectangle in canvas units and in frame
// pixels, with the matrix that its own and its parents' scales and turns make; on the way it applies
// HorizontalLayouts (before their children), puts each ShapeAnchors' placement for the canvas's shape on
// its element, and refreshes the state tints of controls. ensure() runs a pass
// only when the engine's visualRevision() moved or the frame size changed since the last one, so drawing, hit
// testing and rectangle queries in between all read one layout: the one that was drawn. The default frame
// size is the screen size the engine's cameras see (Engine::screenWidth/Height), which the Renderer keeps
// equal to its frame.
#include <cstdint>
#include <vector>

namespace platform {

class Canvas;
class Engine;
class SceneObject;
struct Rect;
struct Affine;

class UiLayout {
   public:
    explicit UiLayout(Engine& engine) : engine_(engine) {}
    static UiLayout& of(Engine& engine);

    void ensure();
    void ensure(int width, int height);
    void layout(int width, int height);
    // Counts passes; a RectTransform is laid out when it carries the latest stamp.
    std::uint64_t stamp() const { return stamp_; }
    // Active, enabled canvases that are not inside another canvas, in draw order (sort order, then
    // tree order).
    std::vector<Canvas*> canvases() const;

   private:
    void layoutCanvas(Canvas& canvas, int width, int height);
    void visit(SceneObject* o, const Rect& parent, const Affine& toFrame, Canvas& canvas, bool root,
               int height);

    Engine& engine_;
    std::uint64_t stamp_ = 0;
    std::uint64_t revision_ = 0;
    int width_ = 0, height_ = 0;
    bool running_ = false;
    bool wide_ = false;  // the canvas being laid out is wider than tall
};

}  // namespace platform
