#pragma once
// UiLayout: the pass that turns canvases and RectTransforms into rectangles in frame pixels.
//
//   platform::UiLayout::ensure();                   // for the screen size, if anything changed
//   platform::UiLayout::ensure(width, height);      // for a given frame size
//   for (platform::Canvas* c : platform::UiLayout::canvases()) ...   // draw order
//
// A pass walks every active root canvas of the engine's live scenes (the persistent scene, then the
// active one) and stores in each active RectTransform its rectangle in canvas units and in frame
// pixels, with the matrix that its own and its parents' scales and turns make; on the way it applies
// HorizontalLayouts (before their children) and refreshes the state tints of controls. ensure() runs a pass
// only when visualRevision() moved or the frame size changed since the last one, so drawing, hit testing and
// rectangle queries in between all read one layout: the one that was drawn. The default frame size is the
// screen size cameras see (Camera::screenWidth/Height), which the Renderer keeps equal to its frame.
#include <cstdint>
#include <vector>

namespace platform {

class Canvas;
class SceneObject;
struct Rect;
struct Affine;

class UiLayout {
   public:
    static void ensure();
    static void ensure(int width, int height);
    static void layout(int width, int height);
    // Counts passes; a RectTransform is laid out when it carries the latest stamp.
    static std::uint64_t stamp();
    // Active, enabled canvases that are not inside another canvas, in draw order (sort order, then
    // tree order).
    static std::vector<Canvas*> canvases();

   private:
    static void layoutCanvas(Canvas& canvas, int width, int height);
    static void visit(SceneObject* o, const Rect& parent, const Affine& toFrame, Canvas& canvas, bool root,
                      int height);
};

}  // namespace platform
