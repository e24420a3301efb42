#pragma once
// CloseWhenOutsideUI: on the dim backdrop behind an overlay. A press of the primary pointer on
// the backdrop closes the overlay (ScreenshotCanvas) when the FullScreenScript on
// goWithFullScreenScriptInIt says the pointer is outside its picture.
#include "platform/core/Behaviour.hpp"

namespace game {

class CloseWhenOutsideUI : public platform::BehaviourOf<CloseWhenOutsideUI> {
   public:
    platform::SceneObject *goWithFullScreenScriptInIt = nullptr, *ScreenshotCanvas = nullptr;

    bool wantsUiPointer() const override { return true; }
    bool wantsWorldPointer() const override { return true; }
    void onPointerDown(const platform::PointerEvent& e) override;

    void references(platform::RefVisitor& v) override;
};

}  // namespace game
