#pragma once
// UiGroup: settings for a whole subtree of UI at once.
//
//   auto* group = panel->add<platform::UiGroup>();
//   group->setAlpha(0.5f);             // everything below draws at half opacity (groups multiply)
//   group->setInteractable(false);     // controls below show disabled and take no presses
//   group->setBlocksRaycasts(false);   // the pointer passes through the subtree to what is behind
//
// A group acts while it is active and enabled; it covers the graphics on its own object and all
// objects below. Alpha is animatable (Animator tracks). Setters mark a visual change.
#include "platform/core/Behaviour.hpp"

namespace platform {

class UiGroup : public BehaviourOf<UiGroup> {
   public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks);

    void onEnable() override;
    void onDisable() override;

   private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// False when an active group on the object or above it turns interaction off.
bool groupsAllowInteraction(const SceneObject* object);

}  // namespace platform
