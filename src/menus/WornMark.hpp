#pragma once
// WornMark: on a wardrobe button, shows its Mark (a small tick) while the button's item is worn:
// a garment's or piece's copy is on, or the pose is the girl's.
#include "platform/core/Behaviour.hpp"

namespace game {

class WornMark : public platform::BehaviourOf<WornMark> {
   public:
    platform::SceneObject *Mark = nullptr, *ScriptHolder = nullptr;

    void update() override;
    bool worn() const;
    void references(platform::RefVisitor& v) override;
};

}  // namespace game
