/*
 * Stores a subtree's alpha, interaction and raycast switches, marking a visual change when alpha,
 * interaction or the enabled state changes.
 */
#include "platform/ui/UiGroup.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"

namespace platform {

void UiGroup::setAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    markVisualChange();
}

void UiGroup::setInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    markVisualChange();  // controls below change their tint
}

void UiGroup::setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

void UiGroup::onEnable() { markVisualChange(); }
void UiGroup::onDisable() { markVisualChange(); }

// Walks from the object itself up to the root; one active group that is not interactable is
// enough, whatever groups nearer or further say. A null object gives true.
bool groupsAllowInteraction(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        for (const auto& b : o->behaviours())
            if (auto* g = behaviourCast<const UiGroup>(b.get());
                g && g->isActiveAndEnabled() && !g->interactable())
                return false;
    return true;
}

}  // namespace platform
