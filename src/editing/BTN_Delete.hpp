#pragma once
// BTN_Delete: the delete tool. It takes off the front item of the stage list: a garment of the
// wardrobe button as the delete bar does (without its sound), an item of the older drag behaviour
// or a piece that is only listed the lighter way. Either ends with the registry's bookkeeping.
#include "platform/core/Behaviour.hpp"

namespace game {

class BTN_Delete : public platform::BehaviourOf<BTN_Delete> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* itemToDelete = nullptr;

    void DeleteLatest();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void deleteOlder(platform::SceneObject* item);
};

}  // namespace game
