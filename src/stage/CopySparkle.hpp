#pragma once
// CopySparkle: a short sparkle, with a sound, over a new accessory copy. Every copy is placed on
// its template's spot, so without it the second and third copies would look like taps that did
// nothing. The sparkle is a picture of its own; the copy itself (whose scale's sign is its flip)
// is never touched.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

namespace game {

class CopySparkle : public platform::BehaviourOf<CopySparkle> {
   public:
    float Seconds = 0.45f;  // how long the sparkle shows

    // Moves the sparkle over the middle of the item's picture, shows it, plays its sound and hides
    // it again after Seconds; a new copy before then starts it over.
    void Show(platform::SceneObject* item);

    void references(platform::RefVisitor& v) override;

   private:
    platform::Routine hideLater();
    platform::RoutineHandle running_;
};

}  // namespace game
