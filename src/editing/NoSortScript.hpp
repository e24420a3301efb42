#pragma once
// NoSortScript: marks hair, eye, eyebrow, mouth and make-up pieces; sending such a piece backwards
// takes it out of the stage list instead of reordering it.
#include "platform/core/Behaviour.hpp"

namespace game {

class NoSortScript : public platform::BehaviourOf<NoSortScript> {};

}  // namespace game
