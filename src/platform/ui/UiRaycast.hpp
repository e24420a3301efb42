#pragma once
// UiRaycast: which UI element is under a point of the frame.
//
//   platform::UiHit hit = platform::raycastUi(engine, {x, y});  // frame pixels, origin top-left
//   if (hit.element) ...                                   // the topmost graphic's object
//
// The topmost element is the last one drawn whose graphic catches the pointer (a raycast target,
// active and enabled, drawn or not) and whose rectangle, scaled and turned as drawn, holds the point: later
// canvases over earlier ones, children over parents, later siblings over earlier. A subtree under an active
// UiGroup that does not block raycasts is passed over, so the pointer reaches what is behind it. Reads the
// layout as ensured for the screen size (see UiLayout).
#include "platform/core/Math.hpp"

namespace platform {

class Canvas;
class Engine;
class SceneObject;
class UiGraphic;

struct UiHit {
    SceneObject* element = nullptr;
    UiGraphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

UiHit raycastUi(Engine& engine, Vec2 screen);

// The object that takes pointer events for an element: the element or its nearest parent, up to its
// canvas, with a behaviour that wants UI pointer events (every control does). Null when none has.
SceneObject* uiPointerHandler(SceneObject* element);

// The object that takes a drag that starts on an element: the element or its nearest parent, up to its
// canvas, with an active, enabled behaviour that wants UI drags (a page strip under its item buttons).
// Null when none has.
SceneObject* uiDragHandler(SceneObject* element);

}  // namespace platform
