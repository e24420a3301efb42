#pragma once
// ShapePosition: places its object (or `target`, when set) at one local position while the screen is taller
// than wide and at another while it is wider (a camera that frames the stage beside a side panel in
// landscape).
//
//   auto* shape = camera->add<platform::ShapePosition>();
//   shape->upright = {0, -3.3f, -10};
//   shape->wide = {6.75f, -3.3f, -10};
//
// It checks the engine's screen size before its first frame and in every update, and moves the
// object only when the shape has changed.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class ShapePosition : public BehaviourOf<ShapePosition> {
   public:
    Vec3 upright, wide;
    SceneObject* target = nullptr;

    void references(RefVisitor& v) override { v.ref("target", target); }

    void start() override { place(); }
    void update() override { place(); }

   private:
    void place();
    int shape_ = -1;  // unknown, 0 upright, 1 wide
};

}  // namespace platform
