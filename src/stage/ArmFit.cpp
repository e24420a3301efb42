// The one rule for her arms: on each side exactly one arm shows, chosen from what she wears and
// her pose alone, never from the order things went on. A worn pose item's or garment's arm beats
// the pose's arm, which beats her base arm; a long sleeve is cut on a side exactly while that
// side's arm is not her hanging base arm. Every way of putting things on or off ends here, so a
// look rebuilt from its record shows the same arms as the look that was recorded.
#include <string>
#include <vector>

#include "editing/AddToList.hpp"
#include "editing/DragandDrop.hpp"
#include "editing/MoveSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

using platform::MaskInteraction;
using platform::SceneObject;

void switchOffChildren(SceneObject* holder) {
    if (!holder) return;
    for (SceneObject* c : std::vector<SceneObject*>(holder->children())) c->setActive(false);
}

void switchOffSide(SceneObject* arm) {
    if (arm) switchOffChildren(arm->parent());
}

bool worn(const SceneObject* e, const SceneObject* carried) { return e && e != carried && e->activeSelf(); }

}  // namespace

BTN_Instantiate* wardrobeButtonOf(SceneObject* item) {
    SceneObject* button = nullptr;
    if (auto* drag = item ? item->get<DragandDrop>() : nullptr)
        button = drag->attachedBTN;
    else if (auto* add = item ? item->get<AddToList>() : nullptr)
        button = add->attachedBTN;
    return button ? button->get<BTN_Instantiate>() : nullptr;
}

bool bringsArm(const BTN_Instantiate& b, bool left) {
    return left ? b.NewArmLeft || b.ThisHasCustomPoseAndHandsLeft || b.ThisHasCustomPoseButNoHandsLeft
                : b.NewArmRight || b.ThisHasCustomPoseAndHandsRight || b.ThisHasCustomPoseButNoHandsRight;
}

bool isPoseItem(const BTN_Instantiate& b) {
    return b.ThisHasCustomPoseAndHandsLeft || b.ThisHasCustomPoseAndHandsRight ||
           b.ThisHasCustomPoseButNoHandsLeft || b.ThisHasCustomPoseButNoHandsRight;
}

BTNItemWHands* ActiveItems::poseInForce() const {
    for (SceneObject* o : GirlPoseBTNS)
        if (auto* pose = o ? o->get<BTNItemWHands>() : nullptr; pose && pose->PoseNumber == SelectedPose)
            return pose;
    // A stage without a pose page still knows the pose pressed last.
    if (lastPose_ && lastPose_->PoseNumber == SelectedPose) return lastPose_;
    return nullptr;
}

void ActiveItems::takeOffArmItem(SceneObject* item) {
    item->setActive(false);
    std::erase(PlayerSelectedActiveItem, item);
    std::erase(CustomNoHands, item);
    std::erase(CustomHands, item);
    if (auto* drag = item->get<DragandDrop>()) item->setLocalPosition(drag->resetPosition);
    setMask(item, MaskInteraction::None);
    platform::Log::info("took off " + item->name() + ": another arm holds its side");
}

void ActiveItems::FitArms(SceneObject* carried) {
    struct Holder {
        SceneObject* item = nullptr;
        BTN_Instantiate* button = nullptr;
    };
    Holder hold[2];  // left, right
    // The front-most worn item that brings an arm holds its side; one behind it on the same side
    // would draw a second arm, so it comes off.
    for (SceneObject* e : ObjectList(PlayerSelectedActiveItem)) {
        if (!worn(e, carried)) continue;
        BTN_Instantiate* b = wardrobeButtonOf(e);
        if (!b) continue;
        bool clash = false, holds = false;
        for (int side = 0; side < 2; ++side) {
            if (!bringsArm(*b, side == 0)) continue;
            holds = true;
            if (hold[side].item && hold[side].item != e) clash = true;
        }
        if (!holds) continue;
        if (clash) {
            takeOffArmItem(e);
            continue;
        }
        for (int side = 0; side < 2; ++side)
            if (bringsArm(*b, side == 0)) hold[side] = {e, b};
    }
    BTNItemWHands* pose = poseInForce();
    SceneObject* base[2] = {ArmLeft, ArmRight};
    SceneObject* poseArm[2] = {pose ? pose->NewArmLeft : nullptr, pose ? pose->NewArmRight : nullptr};
    SceneObject* holders[2] = {ArmLeftCategory, ArmRightCategory};
    bool bare[2] = {true, true};
    for (int side = 0; side < 2; ++side) {
        // Every arm of the side goes off first: the base arm's siblings, the holder of custom arms
        // and every pose's own arm, wherever the scene keeps them.
        switchOffSide(base[side]);
        switchOffChildren(holders[side]);
        for (SceneObject* o : GirlPoseBTNS)
            if (auto* p = o ? o->get<BTNItemWHands>() : nullptr)
                switchOffSide(side == 0 ? p->NewArmLeft : p->NewArmRight);
        if (pose) switchOffSide(poseArm[side]);
        const bool left = side == 0;
        for (SceneObject* arm : itemArms_[side]) setActive(arm, false);
        if (hold[side].item) {
            // The item draws its arm itself; a separate arm object of its own is shown with it.
            if (auto* drag = hold[side].item->get<DragandDrop>()) {
                SceneObject* arm = left ? drag->NewArmLeft : drag->NewArmRight;
                setActive(arm, true);
                if (arm && !contains(itemArms_[side], arm)) itemArms_[side].push_back(arm);
            }
            bare[side] = false;
        } else if (poseArm[side]) {
            setActive(poseArm[side], true);
            bare[side] = false;
        } else {
            setActive(base[side], true);
        }
    }
    // The flags say the same as the arms shown, so records and the older rules read them right.
    auto holdsWith = [&](int side, bool hands) {
        const BTN_Instantiate* b = hold[side].button;
        if (!b) return false;
        return side == 0 ? (hands ? b->ThisHasCustomPoseAndHandsLeft : b->ThisHasCustomPoseButNoHandsLeft)
                         : (hands ? b->ThisHasCustomPoseAndHandsRight : b->ThisHasCustomPoseButNoHandsRight);
    };
    CustomPoseAndHandsLeft = holdsWith(0, true);
    CustomPoseAndHandsRight = holdsWith(1, true);
    CustomPoseButNoHandsLeft = holdsWith(0, false);
    CustomPoseButNoHandsRight = holdsWith(1, false);
    CustomArmLeft = !bare[0] && !CustomPoseAndHandsLeft && !CustomPoseButNoHandsLeft;
    CustomArmRight = !bare[1] && !CustomPoseAndHandsRight && !CustomPoseButNoHandsRight;
    CustomNoHands.clear();
    CustomHands.clear();
    for (int side = 0; side < 2; ++side) {
        SceneObject* item = hold[side].item;
        if (!item || !isPoseItem(*hold[side].button)) continue;
        ObjectList& list = holdsWith(side, true) ? CustomHands : CustomNoHands;
        if (!contains(list, item)) list.push_back(item);
        setMask(item, MaskInteraction::None);
    }
    // Long sleeves: cut exactly where the arm is not her hanging one.
    for (SceneObject* e : PlayerSelectedActiveItem) {
        if (!e || e == hold[0].item || e == hold[1].item) continue;
        SceneObject *leftMask = nullptr, *rightMask = nullptr;
        if (auto* drag = e->get<DragandDrop>();
            drag && drag->Thishaslongsleeves && e->parent() != PantsCategory) {
            leftMask = drag->LeftForearmMask;
            rightMask = drag->RightForearmMask;
        } else if (auto* older = e->get<MoveSystem>(); older && older->Thishaslongsleeves) {
            leftMask = older->LeftForearmMask;
            rightMask = older->RightForearmMask;
        } else {
            continue;
        }
        setActive(leftMask, !bare[0]);
        setActive(rightMask, !bare[1]);
        setMask(e, bare[0] && bare[1] ? MaskInteraction::None : MaskInteraction::VisibleOutsideMask);
    }
}

}  // namespace game
