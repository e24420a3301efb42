/*
 * Shows a garment that already stands in its category and hides its siblings, then fits arms,
 * sleeves and legs to it. ClickedOnItem leads: it marks the garment's MoveSystem, clears the
 * category, settles arms and legs through the registry's flags, purges the list, and only then
 * shows the garment and puts it at the head. CheckCustomArms decides between base and pose arms
 * for each side and leaves the garment's mask setting to CheckSleeve. The registry's bookkeeping
 * comes last, when flags and list are complete.
 */
#include "stage/BTNItem.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/ColourBubble.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/OlderItemsStacking.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// Every child of the item's parent off: the whole category, the item too.
void hideCategoryOf(platform::SceneObject* item) {
    // An item without a parent has no category to clear, so nothing is hidden, not even the item
    // itself.
    if (!item || !item->parent()) return;
    for (platform::SceneObject* c : std::vector<platform::SceneObject*>(item->parent()->children()))
        c->setActive(false);
}

void closeBubble(ActiveItems& r) {
    if (auto* bubble = r.ClothingColourBubble ? r.ClothingColourBubble->get<ColourBubble>() : nullptr)
        bubble->closeColours();
}

}  // namespace

void BTNItem::start() { ActiveItemslist = registryOf(ScriptHolder); }

// Keeps the registry once found; a failed lookup is tried again on the next call.
ActiveItems* BTNItem::registry() {
    if (!ActiveItemslist) ActiveItemslist = registryOf(ScriptHolder);
    return ActiveItemslist;
}

// The forearm masks are the second and third objects below the item, depth first; a garment with
// fewer is reported and keeps its sleeves whole.
void BTNItem::findForearmMasks() {
    // The item must not be null here; ClickedOnItem has tested it.
    platform::SceneObject* item = attachedClothingItem;
    auto* older = item->get<MoveSystem>();
    if (!older || item->childCount() == 0) return;
    std::vector<platform::SceneObject*> below;
    item->listDepthFirst(below);
    // Entries 1 and 2 are read below, so three are needed. With two, the error is logged and both
    // mask fields keep their former values.
    if (below.size() < 3) {
        platform::Log::error("'" + item->name() + "' has fewer than two forearm masks below it");
        return;
    }
    older->LeftForearmMask = below[1];
    older->RightForearmMask = below[2];
}

void BTNItem::ClickedOnItem() {
    ActiveItems* reg = registry();
    platform::SceneObject* item = attachedClothingItem;
    if (!reg || !item) return;
    ActiveItems& r = *reg;
    platform::Log::info(item->name());
    // A garment without extra colours closes the bubble, so choices offered for an earlier garment
    // do not stay open.
    if (ThishasExtraColours)
        ThisHasExtraColours();
    else
        closeBubble(r);
    auto* older = item->get<MoveSystem>();
    if (Longsleeves && older) older->Thishaslongsleeves = true;
    if (older) {
        older->ResetThisPosition = true;
        findForearmMasks();
    }
    // The garment itself is off from here until TurnItemOn, so the arm and leg steps and the purge
    // all run with the whole category hidden.
    hideCategoryOf(item);
    CheckCustomArms();
    // The flag follows the garment pressed last. It is set, and the garment entered in CustomLegs,
    // before CheckBaseLegs runs.
    if (HideBaseLegs) {
        r.BaseLegsHidden = true;
        r.CustomLegs.push_back(item);
    } else {
        r.BaseLegsHidden = false;
    }
    r.CheckBaseLegs();
    purgeAndRenumber(r, true);
    TurnItemOn();
    if (auto* s = spriteOf(item)) sprite = s->sprite();
    insertAtHead(r, item);
    r.ThingsThatUpdateEveryClick();
}

// The hiding includes the item itself, so it has to come before the item is switched on.
void BTNItem::TurnItemOn() {
    hideCategoryOf(attachedClothingItem);
    setActive(attachedClothingItem, true);
}

// Takes the whole category off, not just this button's item.
void BTNItem::TurnItemOff() { hideCategoryOf(attachedClothingItem); }

void BTNItem::SleeveOn() {
    if (ActiveItems* r = registry()) r->Thishassleeeves = true;
}

void BTNItem::SleeveOff() {
    if (ActiveItems* r = registry()) r->Thishassleeeves = false;
}

// A side with a pose arm leaves the base arm alone and has the sleeve checked; a side without one
// gets its base arm back. CheckSleeve can run up to four times in one call, which does no harm: it
// reads both sides' flags each time and comes to the same result. With none of the four pose flags
// set it does not run, and the garment's mask setting stays as it was.
void BTNItem::CheckCustomArms() {
    ActiveItems* r = registry();
    if (!r) return;
    r->Thishassleeeves = Longsleeves;
    if (r->CustomPoseButNoHandsLeft) CheckSleeve();
    if (r->CustomArmLeft) {
        CheckSleeve();
    } else if (ArmLeft) {
        clearSide(ArmLeft);
        ArmLeft->setActive(true);
    }
    if (r->CustomPoseButNoHandsRight) CheckSleeve();
    if (r->CustomArmRight) {
        CheckSleeve();
    } else if (ArmRight) {
        clearSide(ArmRight);
        ArmRight->setActive(true);
    }
}

void BTNItem::CheckSleeve() {
    ActiveItems* r = registry();
    if (!r) return;
    // Short sleeves have no forearm to cut, so the garment ignores the masks whatever the pose.
    if (!Longsleeves) {
        r->Thishassleeeves = false;
        setMask(attachedClothingItem, platform::MaskInteraction::None);
        return;
    }
    r->Thishassleeeves = true;
    platform::Log::info("CustomPoseButNoHandLeft" + std::to_string(r->CustomPoseButNoHandsLeft));
    platform::Log::info("CustomPoseButNoHandRight" + std::to_string(r->CustomPoseButNoHandsRight));
    // One side without a hand is enough: left true and right false gives VisibleOutsideMask, which
    // hides the garment wherever a mask covers it. With both false it is drawn whole, even when
    // the pose brings its own arms.
    setMask(attachedClothingItem, r->CustomPoseButNoHandsLeft || r->CustomPoseButNoHandsRight
                                      ? platform::MaskInteraction::VisibleOutsideMask
                                      : platform::MaskInteraction::None);
}

void BTNItem::ThisHasExtraColours() {
    ActiveItems* r = registry();
    auto* bubble = r && r->ClothingColourBubble ? r->ClothingColourBubble->get<ColourBubble>() : nullptr;
    // Its item stays until the delete bar or the category's clear takes it: no take-off here.
    if (bubble) bubble->offerColours(attachedColourChoices, nullptr);
}

void BTNItem::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.ref("ArmLeft", ArmLeft);
    v.ref("ArmRight", ArmRight);
    v.ref("attachedColourChoices", attachedColourChoices);
    v.value("Longsleeves", Longsleeves);
    v.value("HideBaseLegs", HideBaseLegs);
    v.value("ThishasExtraColours", ThishasExtraColours);
}

// The name must match exactly. The argument is ignored, and the sleeve and arm checks cannot be
// reached by name.
platform::InvokeResult BTNItem::invoke(std::string_view operation, std::string_view) {
    if (operation == "ClickedOnItem")
        ClickedOnItem();
    else if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else if (operation == "SleeveOn")
        SleeveOn();
    else if (operation == "SleeveOff")
        SleeveOff();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
