#pragma once
// InvertedToggleEvent: passes its toggle's changes on negated, for a switch whose "on" means
// that something is off (a mute switch driving a sound's "enabled").
#include "platform/core/Behaviour.hpp"
#include "platform/core/Event.hpp"

namespace game {

class InvertedToggleEvent : public platform::BehaviourOf<InvertedToggleEvent> {
   public:
    platform::Event<bool> onValueChangedInverse;

    void start() override;
    void references(platform::RefVisitor& v) override {
        onValueChangedInverse.references(v, "onValueChangedInverse");
    }
};

}  // namespace game
