#pragma once
// AttachToHair: what a hair piece knows of itself for the second hair colour: its dye copy and its
// length class (the first set flag, from boy cut to super long).
#include "platform/core/Behaviour.hpp"

namespace game {

class AttachToHair : public platform::BehaviourOf<AttachToHair> {
   public:
    platform::SceneObject* HairCloneforDye = nullptr;
    bool ThisIsBoyCutHair = false, ThisIsShortHair = false, ThisIsMediumHair = false, ThisIsLongHair = false,
         ThisIsSuperLongHair = false;

    void references(platform::RefVisitor& v) override {
        v.ref("HairCloneforDye", HairCloneforDye);
        v.value("ThisIsBoyCutHair", ThisIsBoyCutHair);
        v.value("ThisIsShortHair", ThisIsShortHair);
        v.value("ThisIsMediumHair", ThisIsMediumHair);
        v.value("ThisIsLongHair", ThisIsLongHair);
        v.value("ThisIsSuperLongHair", ThisIsSuperLongHair);
    }
};

}  // namespace game
