// The registry's side of the body rules: legs, covered eyes, poses, arm resets and sleeves.
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

using platform::MaskInteraction;

}  // namespace

// Switches off every arm object of a side: all children of the arm's parent, the arm included.
void clearSide(platform::SceneObject* arm) {
    // An arm that is null or has no parent is left as it is, its own active state included.
    if (!arm || !arm->parent()) return;
    for (platform::SceneObject* c : std::vector<platform::SceneObject*>(arm->parent()->children()))
        c->setActive(false);
}

// Clearing a side switches off the base arm too, so each arm is switched on only after its own
// side is cleared. The left arm is already on when the right side is cleared, so the two must hang
// under different parents, or the left would go off again.
void restoreBaseArms(platform::SceneObject* left, platform::SceneObject* right, const ObjectList& stage) {
    for (platform::SceneObject* e : stage) setMask(e, MaskInteraction::None);
    clearSide(left);
    setActive(left, true);
    clearSide(right);
    setActive(right, true);
    for (platform::SceneObject* e : stage) setMask(e, MaskInteraction::None);
}

void ActiveItems::CheckBaseLegs() {
    setMask(BaseBody, BaseLegsHidden ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None);
}

void ActiveItems::CheckCoverEyes() {
    const MaskInteraction m = EyesCovered ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None;
    for (platform::SceneObject* holder : {EyeCategory, EyeBrowCategory})
        if (holder)
            for (platform::SceneObject* c : holder->children()) setMask(c, m);
}

// Pose 0 puts the base arms on whatever she wears, so FitArms must follow to give a side back to a
// worn item's arm.
void ActiveItems::CheckPoses() {
    if (SelectedPose == 0) {
        ResetAllArms();
        FitArms();
        return;
    }
    // The search starts at slot 1 and presses the first match only, so with SelectedPose 3 a
    // second button numbered 3 is never reached.
    for (std::size_t i = 1; i < GirlPoseBTNS.size(); ++i) {
        auto* pose = GirlPoseBTNS[i] ? GirlPoseBTNS[i]->get<BTNItemWHands>() : nullptr;
        if (pose && pose->PoseNumber == SelectedPose) {
            pose->ClickedOnItem();
            return;
        }
    }
    // Reached when no button from slot 1 on matches; poseInForce, which also looks at slot 0 and
    // the pose pressed last, may still find one.
    FitArms();
}

void ActiveItems::ResetMakInteraction() {
    for (platform::SceneObject* e : PlayerSelectedActiveItem) setMask(e, MaskInteraction::None);
}

// CustomHands and the four pose flags keep their values here; they are rebuilt when FitArms runs
// without a carried item.
void ActiveItems::ResetAllArms() {
    CustomNoHands.clear();
    restoreBaseArms(ArmLeft, ArmRight, PlayerSelectedActiveItem);
    CustomArmLeft = CustomArmRight = false;
    platform::Log::info("arms reset: " + (ArmLeft ? ArmLeft->name() : std::string("-")) + " and " +
                        (ArmRight ? ArmRight->name() : std::string("-")) + " on; custom arms off");
}

void ActiveItems::UpdateSleeves() {
    for (platform::SceneObject* e : PlayerSelectedActiveItem) {
        auto* drag = e ? e->get<DragandDrop>() : nullptr;
        if (!drag || !drag->Thishaslongsleeves || e->parent() == PantsCategory) continue;
        // A no-hands pose on either side wins over the hands flags, and the forearm masks keep
        // their state.
        if (CustomPoseButNoHandsLeft || CustomPoseButNoHandsRight) {
            setMask(e, MaskInteraction::VisibleOutsideMask);
            continue;
        }
        const bool left = CustomPoseAndHandsLeft, right = CustomPoseAndHandsRight;
        setActive(drag->RightForearmMask, right);
        setActive(drag->LeftForearmMask, left);
        // With only the left flag set, the left mask is on, the right off, and the garment is
        // drawn outside the mask.
        setMask(e, left || right ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None);
    }
}

}  // namespace game
