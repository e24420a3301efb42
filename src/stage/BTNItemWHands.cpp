#include "stage/BTNItemWHands.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// True means shown. The results below are built by position, so the order matters: right mask
// before left mask, but left arm before right arm.
struct SleeveFit {
    bool rightMask, leftMask, armLeft, armRight;
};

// Which forearm masks and base arms show for a long-sleeved garment, by the arms the pose brings
// (l, r) and the no-hand pose flags (nl, nr). `others` is the case of a garment worn beside a
// no-hand pose item.
SleeveFit fit(bool l, bool r, bool nl, bool nr, bool others) {
    if (l && r) return {true, true, false, false};
    // With the left arm alone, the right base arm stays unless nr is set. A garment on its own
    // never gets the right mask here; one worn beside a no-hand pose item gets it exactly when nr
    // hides that arm.
    if (l) return others ? SleeveFit{nr, true, false, !nr} : SleeveFit{false, true, false, !nr};
    if (r) return others ? SleeveFit{true, nl, !nl, false} : SleeveFit{true, false, !nl, false};
    return {false, false, true, true};
}

// What an undo state keeps of the pose: the number, the pose item flags and how the worn items stack.
struct PoseState {
    int pose;
    bool noHandsLeft, noHandsRight, handsLeft, handsRight, legsHidden;
    std::vector<std::pair<platform::SceneObject*, int>> stacking;
    // Compares all members, the stacking included, so a field added here joins the undo check once
    // poseStateOf fills it.
    bool operator==(const PoseState&) const = default;
};

// Filled by position: the values must keep the order of PoseState's members, and swapping two
// flags would still compile.
PoseState poseStateOf(const ActiveItems& r) {
    return {r.SelectedPose,
            r.CustomPoseButNoHandsLeft,
            r.CustomPoseButNoHandsRight,
            r.CustomPoseAndHandsLeft,
            r.CustomPoseAndHandsRight,
            r.BaseLegsHidden,
            stackingOf(r.PlayerSelectedActiveItem)};
}

}  // namespace

void BTNItemWHands::start() { ActiveItemslist = registryOf(ScriptHolder); }

void BTNItemWHands::ClickedOnItem() {
    ActiveItemslist = registryOf(ScriptHolder);
    if (!ActiveItemslist) return;
    ActiveItems& r = *ActiveItemslist;
    const PoseState before = poseStateOf(r);
    r.SelectedPose = PoseNumber;
    platform::Log::info("PoseNumber: " + std::to_string(PoseNumber));
    platform::Log::info("SelectedPose: " + std::to_string(r.SelectedPose));
    // A thing held in a hand that this pose gives its own arm is let go, so the next tap on its
    // button puts it on again. A garment with an arm or hand there stays on, that arm hidden under
    // the pose's.
    for (platform::SceneObject* e : ObjectList(r.PlayerSelectedActiveItem)) {
        BTN_Instantiate* b = e && e->activeSelf() ? wardrobeButtonOf(e) : nullptr;
        if (!b || !((NewArmLeft && bringsArm(*b, true)) || (NewArmRight && bringsArm(*b, false)))) continue;
        if (isPoseItem(*b) && e->parent() == r.AccessoryClothesEtcCategory)
            r.takeOffArmItem(e);
        else
            r.putUnderPose(e);
    }
    if (attachedClothingItem) {
        platform::Log::info(attachedClothingItem->name());
        platform::Log::error(
            "THIS ITEM SHOULD NOT HAVE BTNWHANDS, OBSOLTE SCRIPT. Change to BTN Instantiate.");
    } else {
        ThisHasCustomArms();
        CheckCustomArms();
        fitSleeves(r);
        r.posePressed(this);
    }
    r.FitArms();
    // The pose she has already, pressed again, changes nothing an undo could take back.
    if (!r.ThisisBeingLoadedHistory && poseStateOf(r) != before) r.ThingsThatUpdateEveryClick();
}

// Both flags are overwritten, not just raised, so a side without an arm of its own also clears
// what the previous pose left there.
void BTNItemWHands::ThisHasCustomArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    r->CustomArmRight = NewArmRight != nullptr;
    r->CustomArmLeft = NewArmLeft != nullptr;
    if (r->CustomArmRight) platform::Log::info("CustomArmRight");
    if (r->CustomArmLeft) platform::Log::info("CustomArmLeft");
}

// Goes by the registry's flags, not by this button's own arms. ThisHasCustomArms of the same
// button must have run just before, or a flag may ask for a replacement this button lacks.
void BTNItemWHands::CheckCustomArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    const auto side = [](bool custom, platform::SceneObject* base, platform::SceneObject* replacement) {
        if (custom) {
            clearSide(replacement);
            setActive(base, false);
            setActive(replacement, true);
        } else {
            clearSide(base);
            setActive(base, true);
        }
    };
    side(r->CustomArmLeft, ArmLeft, NewArmLeft);
    side(r->CustomArmRight, ArmRight, NewArmRight);
}

void BTNItemWHands::fitSleeves(ActiveItems& r) {
    const bool l = r.CustomArmLeft, rt = r.CustomArmRight;
    const bool nl = r.CustomPoseButNoHandsLeft, nr = r.CustomPoseButNoHandsRight;
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem) {
        auto* drag = e ? e->get<DragandDrop>() : nullptr;
        if (!drag || !drag->Thishaslongsleeves) continue;
        // A worn no-hand item takes precedence: the branch for items with hands is reached only
        // when CustomNoHands is empty.
        const bool noHandsWorn = !r.CustomNoHands.empty();
        if (!noHandsWorn && !r.CustomHands.empty()) {
            // A pose item with its own hands is worn: only its arms give way to the pose's.
            auto* held = r.CustomHands.front() ? r.CustomHands.front()->get<DragandDrop>() : nullptr;
            if (held && l) setActive(held->NewArmLeft, false);
            if (held && rt) setActive(held->NewArmRight, false);
            platform::Log::info("pose over a pose item with hands: " + e->name());
        } else {
            // False for the no-hand item itself, which is fitted like a garment worn alone.
            // Testing noHandsWorn first also keeps front() off an empty list.
            const bool others = noHandsWorn && r.CustomNoHands.front() != e;
            const SleeveFit f = fit(l, rt, nl, nr, others);
            // For a pose with only a left arm and no no-hand flags, f is {false, true, false,
            // true}: left mask on, right mask off, left base arm hidden, right base arm shown.
            setActive(drag->RightForearmMask, f.rightMask);
            setActive(drag->LeftForearmMask, f.leftMask);
            // Several long-sleeved garments may set the base arms in turn. They agree, because the
            // arm values depend on the pose and the no-hand flags, never on `others`.
            setActive(ArmLeft, f.armLeft);
            setActive(ArmRight, f.armRight);
            platform::Log::info("sleeves of " + e->name() + (l ? " L" : " -") + (rt ? "R" : "-") +
                                (others ? " beside a no-hand pose" : ""));
        }
        // Applies after either branch: the garment's sprite is then cut away wherever an active
        // mask covers it.
        setMask(e, platform::MaskInteraction::VisibleOutsideMask);
    }
}

// Reaches every stage list entry, not just the long-sleeved ones that fitSleeves changed.
void BTNItemWHands::ResetMakInteraction() {
    if (ActiveItems* r = registryOf(ScriptHolder))
        for (platform::SceneObject* e : r->PlayerSelectedActiveItem)
            setMask(e, platform::MaskInteraction::None);
}

void BTNItemWHands::ResetArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    restoreBaseArms(ArmLeft, ArmRight, r->PlayerSelectedActiveItem);
    r->CustomArmLeft = r->CustomArmRight = false;
}

void BTNItemWHands::TurnItemOn() { setActive(attachedClothingItem, true); }
void BTNItemWHands::TurnItemOff() { setActive(attachedClothingItem, false); }

// ActiveItemslist is left out because start and each press look it up again from ScriptHolder.
void BTNItemWHands::references(platform::RefVisitor& v) {
    v.ref("ArmLeft", ArmLeft);
    v.ref("ArmRight", ArmRight);
    v.ref("NewArmLeft", NewArmLeft);
    v.ref("NewArmRight", NewArmRight);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.ref("ScriptHolder", ScriptHolder);
    v.value("PoseNumber", PoseNumber);
}

platform::InvokeResult BTNItemWHands::invoke(std::string_view operation, std::string_view) {
    if (operation == "ClickedOnItem")
        ClickedOnItem();
    else if (operation == "ResetArms")
        ResetArms();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
