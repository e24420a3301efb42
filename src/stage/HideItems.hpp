#pragma once
// HideItems: shows only chosen children of its object (the colour bubble's current choices), or
// all of them, with an optional tint while all show.
#include "platform/core/Behaviour.hpp"

namespace game {

class HideItems : public platform::BehaviourOf<HideItems> {
   public:
    platform::SceneObject *ObjectToShow = nullptr, *ObjectToShow2 = nullptr, *Tint = nullptr,
                          *ObjectToShowOnce = nullptr;
    bool isOn = false;

    void awake() override;
    void start() override;
    void TurnAllChildrenOff();
    void TurnAllChildrenOn();
    void ShowObjectstoShow();
    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void setChildren(bool on);
};

}  // namespace game
