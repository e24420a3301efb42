#pragma once
// HideChildSprites: keeps the pictures below its object's children from drawing, except those of
// one chosen object (Spritetoshow).
#include "platform/core/Behaviour.hpp"

namespace game {

class HideChildSprites : public platform::BehaviourOf<HideChildSprites> {
   public:
    platform::SceneObject* Spritetoshow = nullptr;

    void awake() override;
    void start() override;
    void references(platform::RefVisitor& v) override { v.ref("Spritetoshow", Spritetoshow); }
};

}  // namespace game
