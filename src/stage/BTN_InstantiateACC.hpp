#pragma once
// BTN_InstantiateACC: an older item button (see BTNItem). It makes one more copy of its template
// on each press, up to a limit, each named as an accessory copy is, "<template>(Clone)ACNumber<n>",
// with a number no other copy of its template has.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class ActiveItems;

class BTN_InstantiateACC : public platform::BehaviourOf<BTN_InstantiateACC> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;  // the template
    platform::SceneObject* parent = nullptr;
    int MaxTimesToInstantiate = 0;
    int InstantiateCount = 0;
    bool Flippable = false;
    platform::SceneObject *ArmLeft = nullptr, *ArmRight = nullptr;

    void start() override;
    void TurnItemOn();
    // Hides the template and destroys it; the button does nothing afterwards.
    void TurnItemOff();
    void CheckCustomArms();

    // The number the next copy is named with.
    int nextCopyNumber() const;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
