#pragma once
// BTNAccessories: an older item button (see BTNItem). It shows its item in place and brings it to
// the front, hiding nothing.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;

class BTNAccessories : public platform::BehaviourOf<BTNAccessories> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;
    bool Flippable = false;
    platform::Sprite sprite;

    void start() override;
    void ClickedOnItem();
    void TurnItemOn();
    void TurnItemOff();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
