#pragma once
// OnAwakeMask: while its object shows, so do MaskToShow and MaskToShow2, and ObjToHide is hidden;
// when the object goes away the masks go with it and ObjToHide stays hidden.
#include "platform/core/Behaviour.hpp"

namespace game {

class OnAwakeMask : public platform::BehaviourOf<OnAwakeMask> {
   public:
    platform::SceneObject *MaskToShow = nullptr, *MaskToShow2 = nullptr, *ObjToHide = nullptr;

    void onEnable() override;
    void onDisable() override;
    void references(platform::RefVisitor& v) override;
};

}  // namespace game
