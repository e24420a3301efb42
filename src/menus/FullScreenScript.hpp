#pragma once
// FullScreenScript: on a full-screen view's picture, notes whether the pointer is over it.
// clickedOutside is true whenever the view opens, so on a touch screen, where nothing hovers
// before a touch, a first touch outside the picture closes the view.
#include "platform/core/Behaviour.hpp"

namespace game {

class FullScreenScript : public platform::BehaviourOf<FullScreenScript> {
   public:
    bool clickedOutside = true;
    platform::SceneObject* ScreenshotCanvas = nullptr;

    void onEnable() override { clickedOutside = true; }
    bool wantsUiPointer() const override { return true; }
    void onPointerEnter(const platform::PointerEvent&) override { note(false); }
    void onPointerExit(const platform::PointerEvent&) override { note(true); }

    void references(platform::RefVisitor& v) override;

   private:
    void note(bool outside);
};

}  // namespace game
