#pragma once
// ToggleTrueFalse: a plain open/close switch for an overlay. OpenUI follows the overlay's own
// active flag, so the switch also works when it sits on the overlay it shows (its first frame then
// comes after the first opening) and after something else closed the overlay.
#include "platform/core/Behaviour.hpp"

namespace game {

class ToggleTrueFalse : public platform::BehaviourOf<ToggleTrueFalse> {
   public:
    platform::SceneObject* ObjectToToggle = nullptr;
    bool OpenUI = false;

    void start() override;
    void ToggleOpen();
    void OpenthisUI() { set(true); }
    void ClosethisUI() { set(false); }

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void set(bool open);
};

}  // namespace game
