#pragma once
// NeverShowAgain: a hint that hides itself whenever it is shown once it has been seen before.
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

class NeverShowAgain : public platform::BehaviourOf<NeverShowAgain> {
   public:
    bool ThisHasBeenShownBefore = false;

    void onEnable() override {
        if (ThisHasBeenShownBefore) object()->setActive(false);
    }
    void references(platform::RefVisitor& v) override {
        v.value("ThisHasBeenShownBefore", ThisHasBeenShownBefore);
    }
};

}  // namespace game
