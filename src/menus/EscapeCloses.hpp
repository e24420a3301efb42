#pragma once
// EscapeCloses: on an overlay that has a button to close it (the tutorial, the save card, a
// question). While the overlay shows, the Escape key presses that button, so closing by key does
// exactly what the player's tap does; with no button, the overlay is just switched off.
#include "platform/core/Behaviour.hpp"

namespace game {

class EscapeCloses : public platform::BehaviourOf<EscapeCloses> {
   public:
    platform::SceneObject* closeButton = nullptr;

    void Close();
    void references(platform::RefVisitor& v) override { v.ref("closeButton", closeButton); }
};

}  // namespace game
