/*
 * Puts garments and accessories on through three kinds of button. BTNItem shows a garment already
 * in the scene and hides its siblings, BTNAccessories shows an item beside the others, and
 * BTN_InstantiateACC adds a new copy per press up to a limit. They share the registry's stage
 * list, whose head is the front-most item. Each press drops hidden entries and renumbers the rest,
 * and normally ends in ThingsThatUpdateEveryClick.
 */
#include "stage/BTNItem.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/DragandDrop.hpp"
#include "editing/MoveSystem.hpp"
#include "menus/UnderBubbles.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

// Every child of the item's parent off: the whole category, the item too.
void hideCategoryOf(platform::SceneObject* item) {
    if (!item || !item->parent()) return;
    for (platform::SceneObject* c : std::vector<platform::SceneObject*>(item->parent()->children()))
        c->setActive(false);
}

// Puts the item at the head with the highest order, one below for every other entry.
void insertAtHead(ActiveItems& r, platform::SceneObject* item) {
    // Erasing first keeps the item from being listed twice. With A at 2 and B at 1, adding C
    // leaves C at 3, A at 1 and B at 0: the stacking is right, and the next purgeAndRenumber
    // closes the gap to 3, 2, 1.
    std::erase(r.PlayerSelectedActiveItem, item);
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem) setSortingOrder(e, sortingOrderOf(e) - 1);
    r.PlayerSelectedActiveItem.insert(r.PlayerSelectedActiveItem.begin(), item);
    setSortingOrder(item, static_cast<int>(r.PlayerSelectedActiveItem.size()));
}

// Drops null and switched-off entries, then numbers the rest n down to 1, so three items get 3, 2,
// 1 from the head. Dropped items go to order 0; with sendOlderHome those with a MoveSystem also
// return to their reset position, while accessories pass false and stay where they were dragged.
// The test is activeSelf, so an item that is on below a hidden parent stays listed.
void purgeAndRenumber(ActiveItems& r, bool sendOlderHome) {
    std::erase_if(r.PlayerSelectedActiveItem, [&](platform::SceneObject* e) {
        if (e && e->activeSelf()) return false;
        if (!e) return true;
        setSortingOrder(e, 0);
        if (auto* older = e->get<MoveSystem>(); older && sendOlderHome)
            e->setLocalPosition(older->resetPosition);
        return true;
    });
    const int n = static_cast<int>(r.PlayerSelectedActiveItem.size());
    for (int i = 0; i < n; ++i) {
        setSortingOrder(r.PlayerSelectedActiveItem[i], n - i);
        platform::Log::info("highest sorting order:" + std::to_string(n));
        platform::Log::info("newSortingOrder:" + std::to_string(n - i));
        platform::Log::info("Sorting Order for this Item:" + std::to_string(n - i));
    }
}

void closeBubble(ActiveItems& r) {
    if (auto* bubble = r.ClothingColourBubble ? r.ClothingColourBubble->get<UnderBubbles>() : nullptr)
        bubble->TurnchildImageOff();
}

}  // namespace

// BTNItem

void BTNItem::start() { ActiveItemslist = registryOf(ScriptHolder); }

// Looks the registry up on demand, so a call that comes before start works too. A failed lookup is
// not remembered and is tried again next time.
ActiveItems* BTNItem::registry() {
    if (!ActiveItemslist) ActiveItemslist = registryOf(ScriptHolder);
    return ActiveItemslist;
}

// The forearm masks are the second and third objects below the item, depth first; a garment with
// fewer is reported and keeps its sleeves whole.
void BTNItem::findForearmMasks() {
    platform::SceneObject* item = attachedClothingItem;
    auto* older = item->get<MoveSystem>();
    // An item without MoveSystem or without children is an ordinary case and passes silently; only
    // one with too few objects below it is logged.
    if (!older || item->childCount() == 0) return;
    std::vector<platform::SceneObject*> below;
    item->listDepthFirst(below);
    // Three are needed because index 2 is read below; on failure the masks already set are left
    // alone.
    if (below.size() < 3) {
        platform::Log::error("'" + item->name() + "' has fewer than two forearm masks below it");
        return;
    }
    older->LeftForearmMask = below[1];
    older->RightForearmMask = below[2];
}

// The order carries the result: hide the category, settle arms and legs, purge, show the item,
// then list it at the head. Without a registry or an item the press does nothing.
void BTNItem::ClickedOnItem() {
    ActiveItems* reg = registry();
    platform::SceneObject* item = attachedClothingItem;
    if (!reg || !item) return;
    ActiveItems& r = *reg;
    platform::Log::info(item->name());
    if (ThishasExtraColours)
        ThisHasExtraColours();
    else
        closeBubble(r);
    auto* older = item->get<MoveSystem>();
    // Set before the arm rules run, and only ever raised here; cutSleeves reads it together with
    // the masks found just below.
    if (Longsleeves && older) older->Thishaslongsleeves = true;
    if (older) {
        older->ResetThisPosition = true;
        findForearmMasks();
    }
    // Must precede the purge: the garment being replaced is then inactive and drops off the list.
    // The pressed item drops off too, if it was listed, and is put back at the head further down.
    hideCategoryOf(item);
    CheckCustomArms();
    // The flag follows this press alone and has to be set before CheckBaseLegs is called.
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

// Hiding the siblings first means one garment per parent shows at a time.
void BTNItem::TurnItemOn() {
    hideCategoryOf(attachedClothingItem);
    setActive(attachedClothingItem, true);
}

// Switches off the whole category, not just this button's garment. The list entries stay until the
// next purge.
void BTNItem::TurnItemOff() { hideCategoryOf(attachedClothingItem); }

void BTNItem::SleeveOn() {
    if (ActiveItems* r = registry()) r->Thishassleeeves = true;
}

void BTNItem::SleeveOff() {
    if (ActiveItems* r = registry()) r->Thishassleeeves = false;
}

// Each side is settled on its own, and a base arm returns only where no custom arm is flagged.
// CheckSleeve may run several times in one call; that changes nothing, since it works from flags
// it does not alter.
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

// Only the two no-hands pose flags decide the mask here, and either one is enough for the whole
// garment: left 1 and right 0 gives VisibleOutsideMask. Which forearm is really cut depends on the
// mask objects, which this method does not switch. A short sleeve is always drawn whole.
void BTNItem::CheckSleeve() {
    ActiveItems* r = registry();
    if (!r) return;
    if (!Longsleeves) {
        r->Thishassleeeves = false;
        setMask(attachedClothingItem, platform::MaskInteraction::None);
        return;
    }
    r->Thishassleeeves = true;
    platform::Log::info("CustomPoseButNoHandLeft" + std::to_string(r->CustomPoseButNoHandsLeft));
    platform::Log::info("CustomPoseButNoHandRight" + std::to_string(r->CustomPoseButNoHandsRight));
    setMask(attachedClothingItem, r->CustomPoseButNoHandsLeft || r->CustomPoseButNoHandsRight
                                      ? platform::MaskInteraction::VisibleOutsideMask
                                      : platform::MaskInteraction::None);
}

void BTNItem::ThisHasExtraColours() {
    ActiveItems* r = registry();
    auto* bubble = r && r->ClothingColourBubble ? r->ClothingColourBubble->get<UnderBubbles>() : nullptr;
    if (!bubble) return;
    // The choices are assigned before the bubble is switched on, so it does not open with another
    // button's colours.
    bubble->ThingToFade = attachedColourChoices;
    bubble->TurnchildImageOn();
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

// BTNAccessories

void BTNAccessories::start() { ActiveItemslist = registryOf(ScriptHolder); }

void BTNAccessories::ClickedOnItem() {
    // The fallback covers a press before start; the registry found this way is used for this press
    // only.
    ActiveItems* reg = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    platform::SceneObject* item = attachedClothingItem;
    if (!reg || !item) return;
    ActiveItems& r = *reg;
    auto* older = item->get<MoveSystem>();
    if (older) older->ResetThisPosition = true;
    // Every press sends the item back to its reset position, even when it is already worn.
    if (auto* drag = item->get<DragandDrop>()) drag->ResetItemPosition();
    if (Flippable && older) {
        older->ThisIsFlippable = true;
        r.FlippableItems.push_back(item);
    }
    // Runs before the item is shown, so a hidden item loses its old entry here and is listed
    // afresh below.
    purgeAndRenumber(r, false);
    if (!item->activeInHierarchy()) {
        TurnItemOn();
        if (auto* s = spriteOf(item)) sprite = s->sprite();
    }
    // An item already at the head is left alone, as the purge has just given it the highest order.
    if (r.PlayerSelectedActiveItem.empty() || r.PlayerSelectedActiveItem.front() != item)
        insertAtHead(r, item);
    r.ThingsThatUpdateEveryClick();
}

// Siblings are not touched, so several accessories can be worn together.
void BTNAccessories::TurnItemOn() { setActive(attachedClothingItem, true); }
void BTNAccessories::TurnItemOff() { setActive(attachedClothingItem, false); }

void BTNAccessories::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.value("Flippable", Flippable);
}

platform::InvokeResult BTNAccessories::invoke(std::string_view operation, std::string_view) {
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

// BTN_InstantiateACC

void BTN_InstantiateACC::start() { ActiveItemslist = registryOf(ScriptHolder); }

// Each call adds another copy rather than reusing one, so the same accessory can be worn several
// times. The template's position is reset even when the limit then stops the copy.
void BTN_InstantiateACC::TurnItemOn() {
    ActiveItems* reg = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    // A template destroyed by whatever means leaves the button unset: a press then does nothing.
    if (attachedClothingItem && attachedClothingItem->destroyed()) attachedClothingItem = nullptr;
    platform::SceneObject* templ = attachedClothingItem;
    if (!reg || !templ) return;
    ActiveItems& r = *reg;
    if (auto* older = templ->get<MoveSystem>()) older->ResetItemPosition();
    if (auto* drag = templ->get<DragandDrop>()) drag->ResetItemPosition();
    // With a limit of 3, counts 0, 1 and 2 each make a copy and the fourth call returns here
    // without any bookkeeping. This class only counts up.
    if (InstantiateCount >= MaxTimesToInstantiate) return;
    platform::SceneObject* copy = object()->scene()->instantiate(templ, parent);
    InstantiateCount += 1;
    // The copy starts at its parent's origin, unrotated, wherever the template stands.
    copy->setLocalPosition(platform::Vec3{});
    copy->setRotation(0);
    copy->setName(templ->name() + "(Clone)");
    auto* drag = copy->get<DragandDrop>();
    if (drag) drag->ScriptHolder = ScriptHolder;
    // Needed before purgeAndRenumber, which would drop a copy that is still switched off. Listed
    // at the head, the copy gets the highest order there.
    copy->setActive(true);
    r.PlayerSelectedActiveItem.insert(r.PlayerSelectedActiveItem.begin(), copy);
    if (Flippable && drag) {
        drag->ThisIsFlippable = true;
        r.FlippableItems.push_back(copy);
    }
    purgeAndRenumber(r, false);
    // While a recorded look is being loaded, the added copies do not each trigger the per-click
    // update.
    if (!r.ThisisBeingLoadedHistory) r.ThingsThatUpdateEveryClick();
}

// Destroys the template, not the copies already made. The pointer is cleared first, so later calls
// of TurnItemOn and TurnItemOff find nothing and return.
void BTN_InstantiateACC::TurnItemOff() {
    platform::SceneObject* templ = attachedClothingItem;
    if (!templ) return;
    templ->setActive(false);
    attachedClothingItem = nullptr;
    templ->scene()->destroy(templ);
}

// Works on the renderers' enabled state, not on the objects' active state that showArm sets, and
// an arm needs both to be seen. Arms are looked up by tag on each call, and a side without a
// sprite is skipped.
void BTN_InstantiateACC::CheckCustomArms() {
    platform::Scene* scene = object()->scene();
    ActiveItems* r = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    if (!scene || !r) return;
    ArmLeft = scene->findWithTag("Left Arm");
    ArmRight = scene->findWithTag("Right Arm");
    const auto side = [&](platform::SceneObject* arm, bool custom) {
        auto* s = spriteOf(arm);
        if (!s) return;
        s->setEnabled(!custom);
        if (!custom)
            for (platform::SceneObject* hands : scene->findAllWithTag("CustomHands"))
                if (auto* h = spriteOf(hands)) h->setEnabled(false);
    };
    side(ArmLeft, r->CustomArmLeft);
    side(ArmRight, r->CustomArmRight);
}

void BTN_InstantiateACC::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedClothingItem", attachedClothingItem);
    v.ref("parent", parent);
    v.ref("ArmLeft", ArmLeft);
    v.ref("ArmRight", ArmRight);
    v.value("MaxTimesToInstantiate", MaxTimesToInstantiate);
    v.value("InstantiateCount", InstantiateCount);
    v.value("Flippable", Flippable);
}

// CheckCustomArms is called here only by name; TurnItemOn does not run it.
platform::InvokeResult BTN_InstantiateACC::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else if (operation == "CheckCustomArms")
        CheckCustomArms();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
