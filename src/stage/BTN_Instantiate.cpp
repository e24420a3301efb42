#include "stage/BTN_Instantiate.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/ColourBubble.hpp"
#include "stage/CopySparkle.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/StageObjects.hpp"
#include "stage/sortingLayerTopScript.hpp"

namespace game {

namespace {

void switchOffAndRemove(ActiveItems& r, platform::SceneObject* e) {
    e->setActive(false);
    std::erase(r.PlayerSelectedActiveItem, e);
}

}  // namespace

void BTN_Instantiate::start() {
    if (ActiveItems* r = registryOf(ScriptHolder)) {
        ArmLeft = r->ArmLeft;
        ArmRight = r->ArmRight;
    }
}

bool BTN_Instantiate::isPose() const {
    return ThisHasCustomPoseButNoHandsLeft || ThisHasCustomPoseButNoHandsRight ||
           ThisHasCustomPoseAndHandsLeft || ThisHasCustomPoseAndHandsRight;
}

// A tap on the button of an item that is worn takes it off.
bool BTN_Instantiate::detectTakeOff(ActiveItems& r) {
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem) {
        if (!e) continue;
        auto* drag = e->get<DragandDrop>();
        if (drag && drag->attachedBTN == object() &&
            (takingOff_ || (!ThishasExtraColours && !ThisisAnAccessory && !isPose()))) {
            Dontaddtolist = true;
            e->setLocalPosition(drag->resetPosition);
        }
        auto* add = e->get<AddToList>();
        if (add && add->attachedBTN == object() &&
            (takingOff_ || (!ThishasExtraColours && !ThisisAnAccessory)))
            Dontaddtolist = true;
    }
    return Dontaddtolist;
}

// Whatever else of the category is worn comes off, except accessories and pets.
void BTN_Instantiate::takeOffCategory(ActiveItems& r) {
    const ObjectList keepers = {r.AccessoryCategory, r.PetCategory, r.PetACCCategory,
                                r.AccessoryClothesEtcCategory};
    const ObjectList worn = r.PlayerSelectedActiveItem;
    for (platform::SceneObject* e : worn) {
        if (!e || e->parent() != CategoryParent) continue;
        if (!r.CustomNoHands.empty() && r.CustomNoHands.front() == e) {
            r.CustomPoseButNoHandsLeft = r.CustomPoseButNoHandsRight = false;
            r.CustomNoHands.clear();
            switchOffAndRemove(r, e);
        } else if (!r.CustomHands.empty() && r.CustomHands.front() == e) {
            r.CustomPoseAndHandsLeft = r.CustomPoseAndHandsRight = false;
            r.CustomHands.clear();
            switchOffAndRemove(r, e);
        } else if (!contains(keepers, CategoryParent)) {
            switchOffAndRemove(r, e);
        }
    }
}

platform::SceneObject* BTN_Instantiate::makeCopy(ActiveItems& r) {
    platform::Scene* scene = object()->scene();
    const platform::Vec3 at = attachedClothingItem->position();
    platform::SceneObject* n = scene->instantiate(attachedClothingItem, CategoryParent);
    std::string name = attachedClothingItem->name() + "(Clone)";
    auto* drag = n->get<DragandDrop>();
    if (ThisisAnAccessory) {
        name += "ACNumber" + std::to_string(UniqueACNumber);
        if (drag) drag->AccessoryDontSnap = true;
    }
    n->setName(name);
    if (ThisisBagOrPetDontSnap && drag) drag->BagOrPetDontSnap = true;
    // The copy stands where the template stands, whatever the holder's own place.
    n->setPosition(at);
    n->setRotation(0);
    if (drag) {
        drag->HomeIsHere();
        drag->ScriptHolder = ScriptHolder;
    } else if (auto* add = n->get<AddToList>()) {
        add->ScriptHolder = ScriptHolder;
        add->attachedBTN = object();
    }
    n->setActive(true);
    r.PlayerSelectedActiveItem.insert(r.PlayerSelectedActiveItem.begin(), n);
    if (auto* s = spriteOf(n)) s->setMaskInteraction(platform::MaskInteraction::None);
    return n;
}

// The worn copy shows again, or a new one is made (accessories add a copy each time).
void BTN_Instantiate::showOrMake(ActiveItems& r) {
    if (platform::SceneObject* last = attachedClothingItemClone) {
        if (!ThisisAnAccessory) {
            last->setActive(!Dontaddtolist);
            return;
        }
        // The last copy shows again only while she wears it: one taken off by the delete bar, a
        // reset, an undo or a redo stays off, or it would show outside the stage list.
        if (contains(r.PlayerSelectedActiveItem, last)) last->setActive(true);
    }
    if (!attachedClothingItem) return;
    attachedClothingItemClone = makeCopy(r);
    // Copies land on the template's spot, one over the other: a sparkle and a sound say this one was made.
    if (ThisisAnAccessory && !r.JustPressedLoad && !r.ThisisBeingLoadedHistory)
        if (auto* sparkle = r.NewCopySparkle ? r.NewCopySparkle->get<CopySparkle>() : nullptr)
            sparkle->Show(attachedClothingItemClone);
}

void BTN_Instantiate::closeBubble(ActiveItems& r) {
    if (auto* bubble = r.ClothingColourBubble ? r.ClothingColourBubble->get<ColourBubble>() : nullptr)
        bubble->closeColours();
}

bool BTN_Instantiate::itemWorn(const ActiveItems& r) const {
    platform::SceneObject* x = attachedClothingItemClone;
    return x && x->activeSelf() && contains(r.PlayerSelectedActiveItem, x);
}

// A garment with colours offers them (and its way off); a pose item tapped again while worn offers
// its way off; any other closes the colour bubble.
void BTN_Instantiate::applyColour(ActiveItems& r) {
    if (!ThishasExtraColours) {
        auto* bubble = r.ClothingColourBubble ? r.ClothingColourBubble->get<ColourBubble>() : nullptr;
        if (bubble && wornBeforeTap_ && !Dontaddtolist && !r.JustPressedLoad && !r.ThisisBeingLoadedHistory &&
            !r.RebuildingLook && !partOfAnotherTap_)
            bubble->offerTakeOff(object());
        else
            closeBubble(r);
    } else if (Dontaddtolist) {
        closeBubble(r);
        if (auto* s = spriteOf(attachedClothingItemClone)) s->setMaterial(r.materialSpriteDefault);
    } else {
        ThisHasExtraColours();
    }
}

// The forearm masks are the second and third objects below the instance, depth first.
void BTN_Instantiate::findForearmMasks() {
    platform::SceneObject* x = attachedClothingItemClone;
    auto* drag = x ? x->get<DragandDrop>() : nullptr;
    if (!drag) return;
    if (Longsleeves) drag->Thishaslongsleeves = true;
    if (x->childCount() == 0 || !drag->Thishaslongsleeves) return;
    std::vector<platform::SceneObject*> below;
    x->listDepthFirst(below);
    if (below.size() < 3) {
        platform::Log::error("'" + x->name() +
                             "' has long sleeves but fewer than two forearm masks below it");
        return;
    }
    drag->LeftForearmMask = below[1];
    drag->RightForearmMask = below[2];
    below[1]->setActive(false);
    below[2]->setActive(false);
}

// An item that brings its own legs hides hers; a bottom that does not gives hers back. A long gown
// or skirt over her legs hides them too, but shoes, socks and other bottoms are worn with it.
void BTN_Instantiate::applyLegs(ActiveItems& r) {
    platform::SceneObject* x = attachedClothingItemClone;
    const bool ownLegs = HideBaseLegs || CoversBaseLegs;
    // Nor do the shorts under a ball gown take the gown off.
    if (r.RebuildingLook && !ownLegs) return;
    if (ownLegs) {
        r.BaseLegsHidden = true;
        r.CustomLegs.clear();
        r.CustomLegs.push_back(x);
    } else if (x && x->parent() == r.PantsCategory) {
        r.BaseLegsHidden = false;
    }
    r.CheckBaseLegs();
    const bool legsCategory = CategoryParent == r.PantsCategory || CategoryParent == r.SocksCategory ||
                              CategoryParent == r.ShoeCategory;
    if (r.CustomLegs.empty() || !legsCategory) return;
    platform::SceneObject* legs = r.CustomLegs.front();
    if (legs == x) {
        if (CoversBaseLegs) return;
        for (platform::SceneObject* holder : {r.SocksCategory, r.ShoeCategory})
            if (holder)
                for (platform::SceneObject* c : std::vector<platform::SceneObject*>(holder->children()))
                    switchOffAndRemove(r, c);
    } else if (BTN_Instantiate* b = wardrobeButtonOf(legs); b && b->CoversBaseLegs && legs->activeSelf()) {
        // Still worn over what came on: her legs stay under it.
        r.BaseLegsHidden = true;
        r.CheckBaseLegs();
    } else {
        if (legs) legs->setActive(false);
        r.BaseLegsHidden = false;
        r.CustomLegs.clear();
        r.CheckBaseLegs();
    }
}

void BTN_Instantiate::TurnItemOn() {
    ActiveItems* registry = registryOf(ScriptHolder);
    if (!registry) return;
    ActiveItems& r = *registry;
    const auto stackedBefore = stackingOf(r.PlayerSelectedActiveItem);
    // The copy that holds its kind's colours keeps the colour she chose for it while she wears it
    // or a recorded look puts it back; one put on anew starts in its own colours.
    platform::SceneObject* coloured = nullptr;
    if (ObjectList* colours = ThishasExtraColours ? colourList(r) : nullptr;
        colours && attachedClothingItemClone && contains(*colours, attachedClothingItemClone) &&
        (r.RebuildingLook || (attachedClothingItemClone->activeSelf() &&
                              contains(r.PlayerSelectedActiveItem, attachedClothingItemClone))))
        coloured = attachedClothingItemClone;
    wornBeforeTap_ = isPose() && !ThisisAnAccessory && itemWorn(r);
    detectTakeOff(r);
    // A recorded look is rebuilt on a bare stage, in its own order: what it wore together (a
    // satchel beside a wand in hand) stays together.
    if (!ThisisAnAccessory && !r.RebuildingLook) takeOffCategory(r);
    if (ThishasPosenumber) r.SelectedPose = PoseNumber;
    showOrMake(r);
    platform::SceneObject* x = attachedClothingItemClone;
    if (!x) {
        Dontaddtolist = false;
        return;
    }
    if (auto* drag = x->get<DragandDrop>()) drag->attachedBTN = object();
    // Put on (or tapped again) after the pose, its arm shows over the pose's.
    r.takeFromUnderPose(x);
    if (attachedButtonToTurnOn && !Dontaddtolist && !r.RebuildingLook)
        if (auto* companion = attachedButtonToTurnOn->get<BTN_Instantiate>()) {
            companion->partOfAnotherTap_ = true;
            companion->TurnItemOn();
            companion->partOfAnotherTap_ = false;
        }
    if (This_is_Hair) TurnHairOn();
    // A pose item taken off holds no arm: taking its category off already let its side go.
    if (!Dontaddtolist && (ThisHasCustomPoseButNoHandsLeft || ThisHasCustomPoseButNoHandsRight)) {
        r.CustomPoseButNoHandsLeft = ThisHasCustomPoseButNoHandsLeft;
        r.CustomPoseButNoHandsRight = ThisHasCustomPoseButNoHandsRight;
        r.CustomPoseAndHandsLeft = r.CustomPoseAndHandsRight = r.CustomArmLeft = r.CustomArmRight = false;
        // The pose item in force before stays worn (its own category took off what it replaces);
        // the arms decide which of the two shows its arm.
        r.CustomNoHands.clear();
        r.CustomNoHands.push_back(x);
    }
    if (!Dontaddtolist && (ThisHasCustomPoseAndHandsLeft || ThisHasCustomPoseAndHandsRight)) {
        r.CustomPoseAndHandsLeft = ThisHasCustomPoseAndHandsLeft;
        r.CustomPoseAndHandsRight = ThisHasCustomPoseAndHandsRight;
        r.CustomHands.clear();
        r.CustomHands.push_back(x);
    }
    DoesThisHaveCustomArms();
    if (auto* drag = x->get<DragandDrop>(); Flippable && drag) {
        drag->ThisIsFlippable = true;
        if (!contains(r.FlippableItems, x)) r.FlippableItems.push_back(x);
    }
    applyColour(r);
    findForearmMasks();
    CheckSetArms();
    CheckCustomArms();
    applyLegs(r);
    // A bottom took her shorts off; taken off by its own tile, it gives them back, as the delete
    // bar and the clear tile do.
    if (Dontaddtolist && CategoryParent && CategoryParent == r.PantsCategory &&
        object() != r.DefaultShortBTN && !r.RebuildingLook)
        r.PutDefaultShortsBack();
    if (!r.PlayerSelectedActiveItem.empty()) r.PurgeAndRenumber();
    if (!Dontaddtolist) {
        if (!contains(r.PlayerSelectedActiveItem, x))
            if (auto* s = spriteOf(x)) sprite = s->sprite();
        r.BringToFront(x);
    }
    if (x->childCount() > 0 && x->child(0)->get<sortingLayerTopScript>())
        if (auto* top = spriteOf(x->child(0)); top && spriteOf(x))
            top->setSortingOrder(spriteOf(x)->sortingOrder() + 1);
    if (auto* s = spriteOf(x); s && x != coloured) s->setMaterial(r.materialSpriteDefault);
    r.FitArms();
    r.FitDefaultShirt();
    // A garment with colours stays on when pressed again and offers them: unless that brought it
    // forward, the look is as it was.
    const bool changed = stackingOf(r.PlayerSelectedActiveItem) != stackedBefore;
    if (!r.ThisisBeingLoadedHistory && !r.JustPressedLoad && !partOfAnotherTap_ && changed)
        r.ThingsThatUpdateEveryClick();
    Dontaddtolist = false;
    wornBeforeTap_ = false;
}

void BTN_Instantiate::TakeOff() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    // Copies of an accessory go one by one, by the delete bar; an item no longer worn (an undo
    // by key while the bubble stayed open) has nothing to take off.
    if (ThisisAnAccessory || !itemWorn(*r)) {
        closeBubble(*r);
        return;
    }
    takingOff_ = true;
    TurnItemOn();
    takingOff_ = false;
}

void BTN_Instantiate::TurnACCon() {
    if (InstantiateCount >= MaxTimesToInstantiate) {
        if (auto* button = object()->get<platform::Button>()) button->setInteractable(false);
        return;
    }
    InstantiateCount += 1;
    UniqueACNumber += 1;
    ThisisAnAccessory = true;
    TurnItemOn();
}

void BTN_Instantiate::TurnItemOff() {
    if (attachedClothingItemClone) attachedClothingItemClone->setActive(false);
}

void BTN_Instantiate::TurnHairOn() { platform::Log::error("Should Not be using this function"); }

std::vector<platform::SceneObject*>* BTN_Instantiate::colourList(ActiveItems& r) const {
    return ExtraShirtColour    ? &r.shirtToColour
           : ExtraJacketColour ? &r.jacketToColour
           : ExtraDressColour  ? &r.dressToColour
           : ExtraBottomColour ? &r.bottomToColour
                               : nullptr;
}

void BTN_Instantiate::ThisHasExtraColours() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r || r->JustPressedLoad) return;
    ObjectList* list = colourList(*r);
    platform::SceneObject* x = attachedClothingItemClone;
    if (list && !contains(*list, x)) {
        for (platform::SceneObject* e : *list)
            if (auto* s = spriteOf(e)) s->setMaterial(r->materialSpriteDefault);
        list->clear();
        list->push_back(x);
    }
    if (auto* bubble = r->ClothingColourBubble ? r->ClothingColourBubble->get<ColourBubble>() : nullptr)
        bubble->offerColours(attachedColourChoices, object());
}

void BTN_Instantiate::references(platform::RefVisitor& v) {
    v.ref("attachedClothingItem", attachedClothingItem);
    v.ref("attachedClothingItemClone", attachedClothingItemClone);
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("CategoryParent", CategoryParent);
    v.ref("ArmLeft", ArmLeft);
    v.ref("ArmRight", ArmRight);
    v.ref("NewArmLeft", NewArmLeft);
    v.ref("NewArmRight", NewArmRight);
    v.ref("attachedColourChoices", attachedColourChoices);
    v.ref("attachedButtonToTurnOn", attachedButtonToTurnOn);
    v.value("PoseNumber", PoseNumber);
    v.value("MaxTimesToInstantiate", MaxTimesToInstantiate);
    v.value("InstantiateCount", InstantiateCount);
    v.value("UniqueACNumber", UniqueACNumber);
    v.value("ThisisAnAccessory", ThisisAnAccessory);
}

platform::InvokeResult BTN_Instantiate::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnACCon")
        TurnACCon();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else if (operation == "TakeOff")
        TakeOff();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
