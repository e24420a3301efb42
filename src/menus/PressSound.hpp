#pragma once
// PressSound: a world object that plays its AudioSource when pressed (her face laughs).
#include "platform/core/Behaviour.hpp"

namespace game {

class PressSound : public platform::BehaviourOf<PressSound> {
   public:
    bool wantsWorldPointer() const override { return true; }
    void onPointerDown(const platform::PointerEvent& e) override;
};

}  // namespace game
