#pragma once
// BASEScript: glides its object to where a target stands, over moveDuration seconds, ending exactly
// on the target's position as it was when the glide began.
#include "platform/core/Behaviour.hpp"

namespace game {

class BASEScript : public platform::BehaviourOf<BASEScript> {
   public:
    platform::SceneObject* target = nullptr;
    float moveDuration = 5;

    void MoveBase();
    void references(platform::RefVisitor& v) override {
        v.ref("target", target);
        v.value("moveDuration", moveDuration);
    }
    platform::InvokeResult invoke(std::string_view operation, std::string_view) override {
        if (operation != "MoveBase") return platform::InvokeResult::UnknownOperation;
        MoveBase();
        return platform::InvokeResult::Done;
    }

   private:
    platform::Routine Glide(platform::Vec3 to);
};

}  // namespace game
