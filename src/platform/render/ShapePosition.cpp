/*
 * Picks one of two local positions by screen shape, a square counting as upright, and writes it
 * only when that changes.
 */
#include "platform/render/ShapePosition.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {

void ShapePosition::place() {
    const Engine* e = engine();
    if (!e) return;
    const int shape = e->screenWidth() > e->screenHeight() ? 1 : 0;
    if (shape == shape_) return;
    shape_ = shape;
    (target ? target : object())->setLocalPosition(shape ? wide : upright);
}

}  // namespace platform
