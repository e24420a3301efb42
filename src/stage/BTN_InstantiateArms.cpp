// The wardrobe button's side of the body rules: garments that bring their own arms, pose items
// that replace an arm, and which forearm masks cut a long sleeve.
#include <algorithm>
#include <string>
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

using platform::MaskInteraction;

bool isGarmentCategory(const ActiveItems& r, const platform::SceneObject* holder) {
    // The null test comes first so that an item without a holder cannot match a category the
    // registry has left unset.
    return holder && (holder == r.TopCategory || holder == r.DressCategory || holder == r.JacketCategory ||
                      holder == r.AccessoryClothesEtcCategory);
}

DragandDrop* dragOf(platform::SceneObject* o) { return o ? o->get<DragandDrop>() : nullptr; }

// Right comes before left in the arguments. A mask switched on cuts the sleeve on its side, so a
// pose that replaces only the left arm passes false, true.
void setForearmMasks(DragandDrop* drag, bool right, bool left) {
    if (!drag) return;
    setActive(drag->RightForearmMask, right);
    setActive(drag->LeftForearmMask, left);
}

}  // namespace

// Only raises the registry's custom arm flags, never lowers them. TurnItemOn() clears them for a
// pose item without hands before it calls this, so such an item's own new arms still count.
void BTN_Instantiate::DoesThisHaveCustomArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !attachedClothingItem || !isGarmentCategory(*r, attachedClothingItem->parent())) return;
    DragandDrop* drag = dragOf(attachedClothingItemClone);
    if (NewArmRight) {
        r->CustomArmRight = true;
        // NewArmRight belongs to the template; the worn copy needs the matching object among its
        // own parts.
        if (drag)
            drag->NewArmRight = counterpart(attachedClothingItem, attachedClothingItemClone, NewArmRight);
    }
    if (NewArmLeft) {
        r->CustomArmLeft = true;
        if (drag) drag->NewArmLeft = counterpart(attachedClothingItem, attachedClothingItemClone, NewArmLeft);
    }
}

// Goes by this button's own pose flags, not the registry's, so a garment without a pose leaves the
// arms as they are.
void BTN_Instantiate::CheckSetArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !attachedClothingItem || !isGarmentCategory(*r, attachedClothingItem->parent())) return;
    // Before the button's first frame (the default look) its arms are the registry's.
    platform::SceneObject* left = ArmLeft ? ArmLeft : r->ArmLeft;
    platform::SceneObject* right = ArmRight ? ArmRight : r->ArmRight;
    const bool nl = ThisHasCustomPoseButNoHandsLeft, nr = ThisHasCustomPoseButNoHandsRight;
    // Left alone hides the left arm and shows the right; both flags hide both. Each side is
    // cleared before its arm is set, so the setting has the last word.
    if (nl) {
        clearSide(left);
        clearSide(right);
        setActive(left, false);
        setActive(right, !nr);
    } else if (nr) {
        clearSide(right);
        setActive(right, false);
        setActive(left, true);
    }
    const bool hl = ThisHasCustomPoseAndHandsLeft, hr = ThisHasCustomPoseAndHandsRight;
    if (hl) clearSide(NewArmLeft);
    if (hr) clearSide(NewArmRight);
    // Poses with hands swap arms side by side: with only the left flag, her left arm goes off, her
    // right stays on and NewArmLeft shows.
    if (hl || hr) {
        setActive(left, !hl);
        setActive(right, !hr);
        if (hl) setActive(NewArmLeft, true);
        if (hr) setActive(NewArmRight, true);
    }
}

// Picks one sleeve rule by rank: a pose without hands, then a pose with hands, then a garment's
// own arms, and last her plain arms. TurnItemOn() calls it after the registry's flags and the
// forearm masks are set, as both are read from here on.
void BTN_Instantiate::CheckCustomArms() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !isGarmentCategory(*r, CategoryParent)) return;
    r->Thishassleeeves = Longsleeves;
    if (r->CustomNoHands.empty()) {
        if (!r->CustomHands.empty()) {
            if (r->CustomPoseAndHandsLeft || r->CustomPoseAndHandsRight) CheckSleeve();
        } else if (r->CustomArmLeft || r->CustomArmRight) {
            CheckSleeve();
        } else {
            clearSide(r->ArmLeft);
            clearSide(r->ArmRight);
            setActive(r->ArmRight, true);
            setActive(r->ArmLeft, true);
        }
        return;
    }
    platform::SceneObject* pose = r->CustomNoHands.front();
    // Another button's pose item matters only while it still holds a side; this button's own copy
    // goes on regardless.
    if (pose != attachedClothingItemClone && !r->CustomPoseButNoHandsLeft && !r->CustomPoseButNoHandsRight)
        return;
    CheckNoHandSleeve();
    // Comes last so that the pose item is drawn whole and the masks that cut the sleeves do not
    // cut its arm.
    setMask(pose, MaskInteraction::None);
}

// Covers every worn item with long sleeves, not just this button's, because a new pose must also
// cut the sleeves of garments put on earlier. It relies on Thishaslongsleeves, which
// findForearmMasks() passes on to the copy.
void BTN_Instantiate::CheckNoHandSleeve() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !attachedClothingItem || !isGarmentCategory(*r, attachedClothingItem->parent())) return;
    if (!attachedClothingItem->get<DragandDrop>()) return;
    const bool nl = r->CustomPoseButNoHandsLeft, nr = r->CustomPoseButNoHandsRight;
    if (!nl && !nr) return;
    platform::SceneObject* pose = r->CustomNoHands.empty() ? nullptr : r->CustomNoHands.front();
    for (platform::SceneObject* e : r->PlayerSelectedActiveItem) {
        DragandDrop* drag = dragOf(e);
        if (!drag || !drag->Thishaslongsleeves || e == pose) continue;
        // With only the left side held by the pose, the left mask goes on and the right off, and
        // the sleeve is drawn only outside the mask.
        setForearmMasks(drag, nr, nl);
        setMask(e, MaskInteraction::VisibleOutsideMask);
    }
}

// Settles the sleeves of this button's copy alone, for the cases where no pose without hands is
// worn.
void BTN_Instantiate::CheckSleeve() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || !isGarmentCategory(*r, CategoryParent)) return;
    platform::SceneObject* x = attachedClothingItemClone;
    if (!Longsleeves) {
        r->Thishassleeeves = false;
        setMask(x, MaskInteraction::None);
        platform::Log::info("sleeves: short, mask interaction none");
        return;
    }
    r->Thishassleeeves = true;
    // The pose's own hands decide first; without them, the garment's own arms.
    const bool hl = r->CustomPoseAndHandsLeft, hr = r->CustomPoseAndHandsRight;
    // One pose hand decides both sides: with a left pose hand and a garment's right arm, left is
    // true and right false. With no pose hand, the same garment gives false and true.
    const bool left = hl || hr ? hl : r->CustomArmLeft;
    const bool right = hl || hr ? hr : r->CustomArmRight;
    setForearmMasks(dragOf(x), right, left);
    // With neither side replaced both masks are off and the long sleeve is drawn whole.
    const bool cut = left || right;
    setMask(x, cut ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None);
    platform::Log::info(std::string("sleeves: long, ") + (hl || hr ? "pose hands" : "garment arms") +
                        (left ? " left" : "") + (right ? " right" : "") + ", mask interaction " +
                        (cut ? "visible outside mask" : "none"));
}

}  // namespace game
