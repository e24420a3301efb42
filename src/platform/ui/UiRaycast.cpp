/*
 * Finds the UI element under a screen point and the object that should handle the pointer there.
 * raycastUi() brings the layout up to date first, because the hit test reads the rectangles stored
 * by the last pass, then tries canvases from the top down and stops at the first hit. The two
 * handler lookups climb from an element to the nearest object with a willing behaviour.
 */
#include "platform/ui/UiRaycast.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectClip.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiGroup.hpp"
#include "platform/ui/UiLayout.hpp"

namespace platform {

namespace {

bool passesPointer(const SceneObject* o) {
    for (const auto& b : o->behaviours())
        if (auto* g = behaviourCast<const UiGroup>(b.get());
            g && g->isActiveAndEnabled() && !g->blocksRaycasts())
            return true;
    return false;
}

// Walks in draw order and keeps the last hit, which is the one drawn on top.
void visit(SceneObject* o, Vec2 p, UiHit& hit) {
    // Returning here skips the children too, so one group that lets raycasts through takes its
    // whole subtree out, whatever groups below it say.
    if (!o->activeInHierarchy() || passesPointer(o)) return;
    const RectTransform* t = o->get<RectTransform>();
    if (t && t->lastCovers(p))
        for (const auto& b : o->behaviours())
            if (auto* g = behaviourCast<UiGraphic>(b.get()); g && g->catchesPointer()) {
                // A later object in the walk overwrites this; the break keeps the first catching
                // graphic of one object.
                hit.element = o, hit.graphic = g;
                break;
            }
    // Nothing below a clip is reached outside its window.
    if (const RectClip* clip = o->get<RectClip>();
        clip && clip->isActiveAndEnabled() && t && !t->lastCovers(p))
        return;
    for (SceneObject* child : o->children()) visit(child, p, hit);
}

}  // namespace

UiHit raycastUi(Engine& engine, Vec2 screen) {
    UiLayout& layout = UiLayout::of(engine);
    layout.ensure();
    const std::vector<Canvas*> canvases = layout.canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiHit hit;
        visit((*it)->object(), screen, hit);
        if (hit.element) {
            hit.canvas = *it;
            return hit;
        }
    }
    return {};
}

namespace {

SceneObject* nearestUp(SceneObject* element, bool (Behaviour::*wants)() const) {
    for (SceneObject* o = element; o; o = o->parent()) {
        for (const auto& b : o->behaviours())
            if (b->isActiveAndEnabled() && (b.get()->*wants)()) return o;
        // Tested after the canvas object's own behaviours, so that object can still be the handler
        // but nothing above it can.
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

SceneObject* uiPointerHandler(SceneObject* element) { return nearestUp(element, &Behaviour::wantsUiPointer); }

SceneObject* uiDragHandler(SceneObject* element) { return nearestUp(element, &Behaviour::wantsUiDrag); }

}  // namespace platform
