#pragma once
// PointerArea: makes a world object catch the pointer through the shape of its sprite.
//
//   object->add<platform::PointerArea>();                       // the SpriteRenderer's opaque pixels
//   area->setAlphaThreshold(0.5f);  area->setRectangleOnly(true);
//   SceneObject* hit = platform::pickWorldObject(engine, camera->screenToWorld(pointer));
//
// A point is inside when it falls on the drawn rectangle of the SpriteRenderer on the same object
// and the sprite pixel there has alpha above the threshold (0..1, default 0.1), so the transparent
// corners of a skirt let a tap through to what is behind; rectangle-only skips the pixel test.
// Tint and masks are ignored: the shape is the sprite's own. pickWorldObject() walks the engine's
// draw list front to back and returns the first object whose area (active and enabled, its sprite
// drawn) contains the point; sprites without an area neither catch nor block the pointer.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class SpriteRenderer;

class PointerArea : public BehaviourOf<PointerArea> {
   public:
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool rectangleOnly() const { return rectangleOnly_; }
    void setRectangleOnly(bool only) { rectangleOnly_ = only; }

    bool contains(Vec2 world) const;
    // The test against one particular renderer (the picking walk knows which one it met).
    bool contains(const SpriteRenderer& renderer, Vec2 world) const;

   private:
    float alphaThreshold_ = 0.1f;
    bool rectangleOnly_ = false;
};

SceneObject* pickWorldObject(const Engine& engine, Vec2 world);

}  // namespace platform
