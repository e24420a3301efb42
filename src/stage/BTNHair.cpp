/*
 * Puts on a piece that is worn one per category, by making a copy of a template on the first press
 * and switching that same copy on again later. ClickedOnItem hides what the category wears, lets
 * TurnItemOn show the copy, and then hands the registry to small helpers for the current hair,
 * length flags, second colour, stacking and the eye's back part. The helpers work on
 * attachedClothingItemClone, so they come after TurnItemOn. The stacking noted at the start
 * decides at the end whether the press is recorded.
 */
#include "stage/BTNHair.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// Runs over a copy of the child list, so a change to the holder's children during setActive cannot
// upset the loop. A null holder is skipped.
void hideChildren(platform::SceneObject* holder) {
    if (holder)
        for (platform::SceneObject* c : std::vector<platform::SceneObject*>(holder->children()))
            c->setActive(false);
}

}  // namespace

void BTNHair::start() { ActiveItemslist = registryOf(ScriptHolder); }

// The template must not be null; both callers test it first.
platform::SceneObject* BTNHair::copyUnder(platform::SceneObject* templ, platform::SceneObject* holder) {
    const platform::Vec3 at = templ->position();
    platform::SceneObject* copy = object()->scene()->instantiate(templ, holder);
    copy->setPosition(at);  // on the template, wherever the holder sits
    return copy;
}

// Makes the copy only once. Wiring to the button and insertion in the stage list happen on that
// first call; later calls return early, and a copy that has since left the list is listed again by
// bringToFront, not here.
void BTNHair::TurnItemOn() {
    if (attachedClothingItemClone) {
        attachedClothingItemClone->setActive(true);
        return;
    }
    if (!attachedClothingItem) return;
    ActiveItems* r = registryOf(ScriptHolder);
    platform::SceneObject* copy = copyUnder(attachedClothingItem, CategoryParent);
    // DragandDrop wins when a copy has both components; AddToList is wired only in its absence.
    if (auto* drag = copy->get<DragandDrop>()) {
        drag->HomeIsHere();
        drag->ScriptHolder = ScriptHolder;
    } else if (auto* add = copy->get<AddToList>()) {
        add->ScriptHolder = ScriptHolder;
        add->attachedBTN = object();
    }
    copy->setActive(true);
    // CurrentSelectedEye holds this button, while InstantiatedEyeColours holds the copy, once at
    // most.
    if (r && CategoryParent == r->EyeCategory) {
        r->CurrentSelectedEye = object();
        if (!contains(r->InstantiatedEyeColours, copy)) r->InstantiatedEyeColours.push_back(copy);
    }
    // New pieces go in at the head of the list. Without a registry the copy is still made and
    // shown, but not listed.
    if (r) r->PlayerSelectedActiveItem.insert(r->PlayerSelectedActiveItem.begin(), copy);
    attachedClothingItemClone = copy;
    if (auto* s = copy->get<platform::SpriteRenderer>())
        s->setMaskInteraction(platform::MaskInteraction::None);
    if (auto* drag = copy->get<DragandDrop>())
        drag->attachedBTN = object();
    else if (auto* add = copy->get<AddToList>())
        add->attachedBTN = object();
}

void BTNHair::TurnItemOff() {
    if (attachedClothingItemClone) attachedClothingItemClone->setActive(false);
}

// The category chooses the slot; eyes, eyebrows and mouth match none of the four. With no template
// there is no copy, and the slot is set to null.
void BTNHair::recordCurrentHair(ActiveItems& r) {
    platform::SceneObject* piece = attachedClothingItemClone;
    if (CategoryParent == r.HairCategory1)
        r.CurrentActiveHair = piece;
    else if (CategoryParent == r.HairCategory2)
        r.CurrentActiveHair2 = piece;
    else if (CategoryParent == r.HairCategory3)
        r.CurrentActiveHair3 = piece;
    else if (CategoryParent == r.HairCategory4)
        r.CurrentActiveHairBack = piece;
}

// The flags are only added, so one the copy already has stays. A copy with ThisIsShortHair under a
// button with AttachedIsLongHair ends up with both, and dyeMaskHeights then answers 5.02 and 4.11,
// because it tests short before long.
void BTNHair::copyLengthFlags() {
    auto* a = attachedClothingItemClone ? attachedClothingItemClone->get<AttachToHair>() : nullptr;
    if (!a) return;
    a->ThisIsBoyCutHair |= AttachedIsBoyCutHair;
    a->ThisIsShortHair |= AttachedIsShortHair;
    a->ThisIsMediumHair |= AttachedIsMediumHair;
    a->ThisIsLongHair |= AttachedIsLongHair;
    a->ThisIsSuperLongHair |= AttachedIsSuperLongHair;
}

// Kept, the second colour goes onto the new hair as a dye swatch would put it there; not kept, it
// leaves her hair with the hair it was on, so neither an undo nor a saved look brings it back.
void BTNHair::followSecondColour(ActiveItems& r) {
    if (r.SecondHairOn) {
        setActive(r.SecondHairMask, true);
        setActive(r.SecondHairBackMask, true);
        return r.ShowDyeOnWornHair();
    }
    // Zero or less means no second colour is chosen. With 3, say, the colour is turned off and the
    // number goes back to 0.
    if (r.SecondSelectedColour <= 0) return;
    r.TurnSecondColourOff();
    r.SecondSelectedColour = 0;
}

// A copy that is off the list comes back to it unless alreadybeenremovedfromlist is set; then it
// is left out and its sprite is not read.
void BTNHair::bringToFront(ActiveItems& r) {
    platform::SceneObject* piece = attachedClothingItemClone;
    if (!piece) return;
    const bool listed = contains(r.PlayerSelectedActiveItem, piece);
    if (!listed && alreadybeenremovedfromlist) return;
    if (!listed)
        if (auto* s = piece->get<platform::SpriteRenderer>()) sprite = s->sprite();
    r.BringToFront(piece);
}

// With alreadybeenremovedfromlist set, the back part is hidden instead of shown, and none is made
// for it.
void BTNHair::showSecondPiece(ActiveItems& r) {
    if (!attachedSecondItem) return;
    if (alreadybeenremovedfromlist) {
        if (attachedSecondItemClone) attachedSecondItemClone->setActive(false);
        return;
    }
    if (!attachedSecondItemClone) attachedSecondItemClone = copyUnder(attachedSecondItem, r.EyeBackCategory);
    attachedSecondItemClone->setActive(true);
}

// The order matters: the old state is read first, the dye holders are emptied before
// followSecondColour may fill them again, and the length flags are on the copy by then, since
// dyeMaskHeights goes by them.
void BTNHair::ClickedOnItem() {
    ActiveItemslist = registryOf(ScriptHolder);
    if (!ActiveItemslist) return;
    ActiveItems& r = *ActiveItemslist;
    if (attachedClothingItem) platform::Log::info(attachedClothingItem->name());
    // Set beforehand by a caller that records the whole change itself (a clear tile).
    const bool callerRecords = turneveryclickupdateoff;
    const auto stackedBefore = stackingOf(r.PlayerSelectedActiveItem);
    // Only switches pieces off, this button's own copy included; TurnItemOn brings that one back.
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
        if (e && e->parent() == CategoryParent) e->setActive(false);
    // Must be asked before TurnItemOn, which lists a new copy itself and would make a first press
    // look like a press on the worn piece.
    const bool pressedWorn =
        attachedClothingItemClone && contains(r.PlayerSelectedActiveItem, attachedClothingItemClone);
    TurnItemOn();
    r.EyesCovered = CoverEyes;
    r.CheckCoverEyes();
    hideChildren(r.HairCategoryDye);
    hideChildren(r.HairCategoryDyeBack);
    recordCurrentHair(r);
    copyLengthFlags();
    followSecondColour(r);
    r.PurgeAndRenumber();
    bringToFront(r);
    // Has to come before showSecondPiece, or it would hide the back part just shown.
    if (CategoryParent == r.EyeCategory) hideChildren(r.EyeBackCategory);
    showSecondPiece(r);
    // Both flags count for one press only. They are cleared before the returns below, so no path
    // carries them into the next press; callerRecords keeps the value still needed.
    alreadybeenremovedfromlist = false;
    turneveryclickupdateoff = false;
    // BTN_ClearCategory, for example, sets turneveryclickupdateoff, presses its default button and
    // then calls ThingsThatUpdateEveryClick once for the whole clear.
    if (r.ThisisBeingLoadedHistory || r.JustPressedLoad || callerRecords) return;
    // A press on the piece she wears changes nothing unless it brought the piece forward.
    if (pressedWorn && stackingOf(r.PlayerSelectedActiveItem) == stackedBefore) return;
    r.ThingsThatUpdateEveryClick();
}

void BTNHair::references(platform::RefVisitor& v) {
    v.ref("attachedClothingItem", attachedClothingItem);
    v.ref("attachedSecondItem", attachedSecondItem);
    v.ref("attachedClothingItemClone", attachedClothingItemClone);
    v.ref("attachedSecondItemClone", attachedSecondItemClone);
    v.ref("CategoryParent", CategoryParent);
    v.ref("ScriptHolder", ScriptHolder);
    v.value("CoverEyes", CoverEyes);
    v.value("alreadybeenremovedfromlist", alreadybeenremovedfromlist);
    v.value("turneveryclickupdateoff", turneveryclickupdateoff);
}

platform::InvokeResult BTNHair::invoke(std::string_view operation, std::string_view) {
    if (operation == "ClickedOnItem")
        ClickedOnItem();
    else if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
