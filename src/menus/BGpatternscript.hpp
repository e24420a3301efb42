#pragma once
// BGpatternscript: before its first frame, lays copies of PatternTemplate in a grid of gridX by
// gridY, spacing world units apart, in the screen plane starting at its own object, each turned by
// a random angle and kept as a child of the object. The angles come from a generator seeded with
// `seed`, so every run lays the same pattern.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

namespace game {

class BGpatternscript : public platform::BehaviourOf<BGpatternscript> {
   public:
    platform::SceneObject* PatternTemplate = nullptr;
    float gridX = 5, gridY = 5, spacing = 2;
    int seed = 1;

    void start() override;
    void references(platform::RefVisitor& v) override;
};

}  // namespace game
