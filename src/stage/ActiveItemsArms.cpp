// The one rule for her arms: on each side exactly one arm shows. Of the worn pose items and
// garments that bring an arm for a side, the front one (the one put on last) holds it, unless the
// pose was pressed after it; a worn item's arm beats the pose's arm, which beats her base arm. What
// brings an arm and does not hold its side stays worn, its arm hidden and its long sleeve cut as
// under a pose. A long sleeve is cut on a side exactly while that side's arm is not her hanging
// base arm. Every way of putting things on or off ends here.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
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

SceneObject* counterpart(SceneObject* original, SceneObject* copy, SceneObject* o) {
    if (!original || !copy || !o) return o;
    std::vector<std::size_t> path;
    SceneObject* at = o;
    for (; at && at != original; at = at->parent()) {
        const auto& siblings = at->parent() ? at->parent()->children() : std::vector<SceneObject*>{};
        path.push_back(
            static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    if (at != original) return o;
    SceneObject* mapped = copy;
    for (auto i = path.rbegin(); i != path.rend() && mapped; ++i) mapped = mapped->child(*i);
    return mapped ? mapped : o;
}

SceneObject* wornArmOf(SceneObject* item, bool left) {
    BTN_Instantiate* b = wardrobeButtonOf(item);
    if (!b) return nullptr;
    SceneObject* arm = left ? b->NewArmLeft : b->NewArmRight;
    return arm ? counterpart(b->attachedClothingItem, item, arm) : nullptr;
}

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

void ActiveItems::putUnderPose(SceneObject* item) {
    if (!contains(underPose_, item)) underPose_.push_back(item);
}

// The front-most worn item that brings an arm holds its side, unless the pose came after it and
// has an arm there. One behind it on that side stays worn with that arm hidden; one whose arm is
// the item itself cannot hide it, so it comes off.
ActiveItems::ArmHolders ActiveItems::armHolders(SceneObject* carried, const BTNItemWHands* pose) {
    ArmHolders hold;
    for (SceneObject* e : ObjectList(PlayerSelectedActiveItem)) {
        BTN_Instantiate* b = worn(e, carried) ? wardrobeButtonOf(e) : nullptr;
        if (!b || (!bringsArm(*b, true) && !bringsArm(*b, false))) continue;
        bool hidden = false;
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            if (!bringsArm(*b, left)) continue;
            const bool poseOver =
                pose && (left ? pose->NewArmLeft : pose->NewArmRight) && contains(underPose_, e);
            if (!hold[side].item && !poseOver) {
                hold[side] = {e, b};
            } else if (SceneObject* arm = wornArmOf(e, left); arm == e) {
                hidden = true;
            } else {
                setActive(arm, false);
            }
        }
        if (hidden) {
            for (ArmHolder& h : hold)
                if (h.item == e) h = {};
            takeOffArmItem(e);
        }
    }
    return hold;
}

// Every arm of the side goes off (the base arm's siblings, the holder of custom arms, every pose's
// own arm and every item arm shown before), then the one that wins comes on. True when that is
// her own hanging arm.
bool ActiveItems::showArm(int side, const ArmHolder& holder, const BTNItemWHands* pose) {
    const bool left = side == 0;
    SceneObject* base = left ? ArmLeft : ArmRight;
    SceneObject* poseArm = pose ? (left ? pose->NewArmLeft : pose->NewArmRight) : nullptr;
    switchOffSide(base);
    switchOffChildren(left ? ArmLeftCategory : ArmRightCategory);
    for (SceneObject* o : GirlPoseBTNS)
        if (auto* p = o ? o->get<BTNItemWHands>() : nullptr)
            switchOffSide(left ? p->NewArmLeft : p->NewArmRight);
    switchOffSide(poseArm);
    for (SceneObject* arm : itemArms_[side]) setActive(arm, false);
    if (holder.item) {
        // The item draws its arm itself; a separate arm object of its own is shown with it.
        if (SceneObject* arm = wornArmOf(holder.item, left); arm && arm != holder.item) {
            setActive(arm, true);
            if (!contains(itemArms_[side], arm)) itemArms_[side].push_back(arm);
        }
        return false;
    }
    setActive(poseArm ? poseArm : base, true);
    return !poseArm;
}

// The flags and pose lists say the same as the arms shown, so records and the older rules read
// them right.
void ActiveItems::matchArmFlags(const ArmHolders& hold, const bool bare[2]) {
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
}

// Long sleeves are cut exactly where the arm is not her hanging one.
void ActiveItems::cutSleeves(const ArmHolders& hold, const bool bare[2]) {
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

void ActiveItems::ArmsAsRecorded(bool noHandsLeft, bool noHandsRight, bool handsLeft, bool handsRight) {
    if (const BTNItemWHands* pose = poseInForce())
        for (SceneObject* e : PlayerSelectedActiveItem) {
            BTN_Instantiate* b = worn(e, nullptr) ? wardrobeButtonOf(e) : nullptr;
            if (!b || !isPoseItem(*b)) continue;
            const bool heldLeft = b->ThisHasCustomPoseAndHandsLeft ? handsLeft : noHandsLeft;
            const bool heldRight = b->ThisHasCustomPoseAndHandsRight ? handsRight : noHandsRight;
            if ((bringsArm(*b, true) && pose->NewArmLeft && !heldLeft) ||
                (bringsArm(*b, false) && pose->NewArmRight && !heldRight))
                putUnderPose(e);
        }
    FitArms();
}

void ActiveItems::FitArms(SceneObject* carried) {
    std::erase_if(underPose_, [](const SceneObject* e) { return !e || !e->activeSelf(); });
    const BTNItemWHands* pose = poseInForce();
    const ArmHolders hold = armHolders(carried, pose);
    const bool bare[2] = {showArm(0, hold[0], pose), showArm(1, hold[1], pose)};
    // A carried item is still worn: its pose holds, so that it goes home with its arm when let go.
    if (!carried) matchArmFlags(hold, bare);
    cutSleeves(hold, bare);
}

}  // namespace game
