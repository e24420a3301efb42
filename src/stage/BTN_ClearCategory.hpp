#pragma once
// BTN_ClearCategory: a clear tile of the wardrobe. One press takes off everything she wears from
// up to three category holders (the third the lighter way, for companions such as pet wear), puts
// back what she wears when nothing of the kind is chosen (default shorts, the default shirt, a
// default hair piece, a default object) and ends with the registry's bookkeeping.
#include "platform/core/Behaviour.hpp"

namespace game {

class BTN_ClearCategory : public platform::BehaviourOf<BTN_ClearCategory> {
   public:
    platform::SceneObject* Category = nullptr;
    platform::SceneObject* Category2 = nullptr;
    platform::SceneObject* Category3 = nullptr;
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* Default = nullptr;
    platform::SceneObject* DefaultBTNToTurnOn = nullptr;

    void ClearCategory();
    void ChangeToDefault();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
