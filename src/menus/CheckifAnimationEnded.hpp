#pragma once
// CheckifAnimationEnded: a flag that a panel's or the girl's animation events raise when the
// closing move has ended and lower when the opening move begins. The save, load and picture
// routines wait on it.
#include "platform/core/Behaviour.hpp"

namespace game {

class CheckifAnimationEnded : public platform::BehaviourOf<CheckifAnimationEnded> {
   public:
    bool AnimationEnded = false;

    void TriggerboolClosed() { AnimationEnded = true; }
    void TriggerboolOpen() { AnimationEnded = false; }
    void references(platform::RefVisitor& v) override { v.value("AnimationEnded", AnimationEnded); }
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
