#pragma once
// ClickFace: the girl's face changes while it is pressed: the pressed face and its mask show, and
// the face features hide where the mask covers them, until the pointer lets go; then eyes a
// fringe covers stay hidden under it.
#include "platform/core/Behaviour.hpp"

namespace game {

class ClickFace : public platform::BehaviourOf<ClickFace> {
   public:
    platform::SceneObject *facetoshow = nullptr, *masktoshow = nullptr, *EyesCategory = nullptr,
                          *EyesBackCategory = nullptr, *MouthCategory = nullptr, *EyebrowsCategory = nullptr,
                          *ScriptHolder = nullptr;

    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    bool wantsWorldPointer() const override { return true; }
    void references(platform::RefVisitor& v) override;

   private:
    void maskFeatures(bool masked);
};

}  // namespace game
