#pragma once
// sortingLayerTopScript: a child sprite that draws just above its parent item's sprite. Each time it
// becomes active it takes its parent's layer order plus one, and keepTopPartsAbove() keeps it so
// whenever the stage gives the item a new order.
#include "platform/core/Behaviour.hpp"

namespace game {

class sortingLayerTopScript : public platform::BehaviourOf<sortingLayerTopScript> {
   public:
    void onEnable() override;
};

// Each child of `item` that carries the behaviour takes the item's layer order plus one.
void keepTopPartsAbove(platform::SceneObject& item);

}  // namespace game
