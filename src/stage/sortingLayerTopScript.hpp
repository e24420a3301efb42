#pragma once
// sortingLayerTopScript: a child sprite that draws just above its parent item's sprite. Each time it
// becomes active it takes its parent's layer order plus one; the wardrobe button keeps it so after
// every restack.
#include "platform/core/Behaviour.hpp"

namespace game {

class sortingLayerTopScript : public platform::BehaviourOf<sortingLayerTopScript> {
   public:
    void onEnable() override;
};

}  // namespace game
