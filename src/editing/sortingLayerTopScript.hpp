#pragma once
// sortingLayerTopScript: a child sprite that draws just above its parent item's sprite. The
// wardrobe button keeps its layer order one above the item's after every restack.
#include "platform/Behaviour.hpp"

namespace game {

class sortingLayerTopScript : public platform::BehaviourOf<sortingLayerTopScript> {};

}  // namespace game
