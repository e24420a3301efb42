#pragma once
// NoSortScript: marks hair, eye, eyebrow, mouth and make-up pieces; sending items backwards
// leaves such a piece where it is in the stage list, with its order, and renumbers only the others.
#include "platform/core/Behaviour.hpp"

namespace game {

class NoSortScript : public platform::BehaviourOf<NoSortScript> {};

}  // namespace game
