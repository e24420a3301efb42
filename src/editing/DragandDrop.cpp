/*
 * Lets a garment be dragged with the pointer, brought to the front, and dropped on the stage or
 * the delete bar. onPointerDown() records position, order and grab offset and raises moving;
 * update() follows the pointer while moving is set; onPointerUp() ends the drag through remove()
 * or keep(), after which movementTest() decides whether the registry's bookkeeping runs. The stage
 * list, arm flags and pose lists are shared state in the ActiveItems registry, reached through
 * ScriptHolder.
 */
#include "editing/DragandDrop.hpp"

#include <algorithm>
#include <string>

#include "editing/Btn_DeleteDrag.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Camera.hpp"
#include "platform/DrawGroup.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace game {

namespace {

platform::Input* input() {
    auto* engine = platform::Engine::current();
    return engine ? engine->service<platform::Input>() : nullptr;
}

// Without an input service or a main camera the result is a default Vec2.
platform::Vec2 pointerWorld() {
    platform::Input* in = input();
    const platform::Camera* camera = platform::Camera::main();
    if (!in || !camera) return {};
    return camera->screenToWorld(in->pointerPosition());
}

// An item's drawing order: its sprite's, and its draw group's when it has one.
void setOrder(platform::SceneObject* o, int order) {
    if (auto* s = o->get<platform::SpriteRenderer>()) s->setSortingOrder(order);
    if (auto* g = o->get<platform::DrawGroup>()) g->setSortingOrder(order);
}

void lowerOrder(platform::SceneObject* o) {
    if (auto* s = o->get<platform::SpriteRenderer>()) s->setSortingOrder(s->sortingOrder() - 1);
    if (auto* g = o->get<platform::DrawGroup>()) g->setSortingOrder(g->sortingOrder() - 1);
}

// An item without a sprite counts as order 0.
int spriteOrder(const platform::SceneObject* o) {
    const auto* s = o->get<platform::SpriteRenderer>();
    return s ? s->sortingOrder() : 0;
}

void setActive(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

bool contains(const ObjectList& list, const platform::SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

// Home is the local position the item has when it starts, so it must be in place before then.
void DragandDrop::start() { resetPosition = object()->localPosition(); }

void DragandDrop::ResetItemPosition() {
    object()->setLocalPosition(resetPosition);
    object()->setLocalScale(platform::Vec3{1, 1, 1});
}

// Purge and renumber as the registry does, draw groups included, then bring the item to the front
// (even when it is at the head already: it gets the count, the others one less).
void DragandDrop::bringToFront() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    ObjectList& list = r->PlayerSelectedActiveItem;
    if (!list.empty()) {
        // Inactive and null entries go before the count is taken, otherwise they would use up
        // numbers.
        std::erase_if(list, [](platform::SceneObject* e) {
            if (e && e->activeSelf()) return false;
            if (e) setOrder(e, 0);
            return true;
        });
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            setOrder(list[i], n - i);
            platform::Log::info("highest sorting order: " + std::to_string(n));
            platform::Log::info("newSortingOrder: " + std::to_string(n - i));
        }
    }
    // Taking the item out first keeps it from being listed twice. With A, B, C at 3, 2, 1, a press
    // on C makes the list C, A, B: C gets 3, A falls to 2 and B to 1.
    std::erase(list, object());
    list.insert(list.begin(), object());
    setOrder(object(), static_cast<int>(list.size()));
    for (std::size_t i = 1; i < list.size(); ++i) lowerOrder(list[i]);
}

void DragandDrop::onPointerDown(const platform::PointerEvent&) {
    platform::Input* in = input();
    if (!in || !in->primaryWentDownThisFrame()) return;
    // Position and order are read before bringToFront() changes the order, so that movementTest()
    // can compare the release with the state before the press.
    lastPos = object()->position();
    lastsortingorder = spriteOrder(object());
    const platform::Vec2 p = pointerWorld();
    // The grab offset keeps the item from jumping to the pointer: pressed at x 5 with the item at
    // 3, it stores 2, and moving the pointer to 6 then puts the item at 4.
    startPosX = p.x - object()->localPosition().x;
    startPosY = p.y - object()->localPosition().y;
    bringToFront();
    moving = true;
}

void DragandDrop::update() {
    if (!moving) return;
    const platform::Vec2 p = pointerWorld();
    object()->setLocalPosition(platform::Vec3{p.x - startPosX, p.y - startPosY, object()->localPosition().z});
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    setActive(r->deletebtn, true);
    // The item at the front of CustomNoHands replaces base arms. Both arms show while it is
    // dragged, and keep() hides them again by side.
    if (!r->CustomNoHands.empty() && r->CustomNoHands.front() == object()) {
        setActive(r->ArmLeft, true);
        setActive(r->ArmRight, true);
    }
}

void DragandDrop::onPointerUp(const platform::PointerEvent&) {
    // A release counts only after a press that started a drag.
    if (!moving) return;
    moving = false;
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) {
        platform::Log::error("AttachScriptHolder");
        return;
    }
    auto* bar = r->DeleteBtnDrag ? r->DeleteBtnDrag->get<Btn_DeleteDrag>() : nullptr;
    if (bar && bar->deleteYes) remove();
    else keep();
    // This runs after any snapping or removal, so an item that ended where it began shows no
    // displacement.
    movementTest();
}

namespace {

// Both base arms back, the pose and the arm flags cleared: the item that replaced them is gone.
void restoreArmsAfter(ActiveItems& r) {
    r.CustomArmLeft = r.CustomArmRight = false;
    // The children are copied, so the loop walks its own list while objects are switched off.
    for (platform::SceneObject* holder : {r.ArmLeftCategory, r.ArmRightCategory})
        if (holder)
            for (platform::SceneObject* c : std::vector<platform::SceneObject*>(holder->children())) c->setActive(false);
    setActive(r.ArmLeft, true);
    setActive(r.ArmRight, true);
    r.SelectedPose = 0;
}

}  // namespace

void DragandDrop::remove() {
    // onPointerUp() has already checked that the registry exists.
    ActiveItems& r = *registryOf(ScriptHolder);
    platform::SceneObject* self = object();
    if (auto* sound = r.Sound_Bin ? r.Sound_Bin->get<platform::AudioSource>() : nullptr) sound->play();
    if (contains(r.shirtToColour, self)) {
        if (auto* s = self->get<platform::SpriteRenderer>()) s->setMaterial(r.materialSpriteDefault);
        std::erase(r.shirtToColour, self);
    }
    r.InactiveItemsList.push_back(self);
    std::erase(r.PlayerSelectedActiveItem, self);
    self->setLocalPosition(resetPosition);
    if (auto* s = self->get<platform::SpriteRenderer>()) s->setMaskInteraction(platform::MaskInteraction::None);
    // The side flags go down along with the list entry, because keep() hides arms by these flags.
    if (!r.CustomNoHands.empty() && r.CustomNoHands.front() == self) {
        r.CustomPoseButNoHandsLeft = r.CustomPoseButNoHandsRight = false;
        restoreArmsAfter(r);
        r.CustomNoHands.clear();
    }
    if (!r.CustomHands.empty() && r.CustomHands.front() == self) {
        r.CustomPoseAndHandsLeft = r.CustomPoseAndHandsRight = false;
        restoreArmsAfter(r);
        r.CustomHands.clear();
    }
    if (!r.CustomLegs.empty() && r.CustomLegs.front() == self) {
        r.BaseLegsHidden = false;
        if (r.PantsCategory)
            for (platform::SceneObject* c : std::vector<platform::SceneObject*>(r.PantsCategory->children()))
                c->setActive(false);
        // The legs are checked last, once the flag is down and the pants are off.
        r.CheckBaseLegs();
    }
    std::erase(r.FlippableItems, self);
    // Separate from the pose lists above: an item that disables a base arm by its own flag gives
    // that arm back.
    if (Thisdisablesleftarm) {
        r.BaseLeftHandOff = false;
        setActive(r.ArmLeft, true);
    }
    if (Thisdisablesrightarm) {
        r.BaseRightHandOff = false;
        setActive(r.ArmRight, true);
    }
    tintDeleteBar(r.deletebtn, false);
    setActive(r.deletebtn, false);
    if (auto* button = attachedBTN ? attachedBTN->get<BTN_Instantiate>() : nullptr) {
        // The button's count stops at 0 instead of going negative.
        if (button->InstantiateCount > 0) button->InstantiateCount -= 1;
        if (button->CategoryParent == r.PantsCategory)
            if (auto* shorts = r.DefaultShortBTN ? r.DefaultShortBTN->get<BTN_Instantiate>() : nullptr)
                shorts->TurnItemOn();
    }
    self->setActive(false);
    // Left set, deleteYes could make the next release remove that item too.
    if (auto* bar = r.DeleteBtnDrag ? r.DeleteBtnDrag->get<Btn_DeleteDrag>() : nullptr) bar->deleteYes = false;
}

void DragandDrop::keep() {
    ActiveItems& r = *registryOf(ScriptHolder);
    tintDeleteBar(r.deletebtn, false);
    setActive(r.deletebtn, false);
    // Either the item's own flag or the registry's switch asks for snapping, and either exemption
    // overrules both: with BagOrPetDontSnap set, this step leaves the item where it was dropped
    // even when SnappingIsOn is set.
    if ((SnaptoPlace || r.SnappingIsOn) && !AccessoryDontSnap && !BagOrPetDontSnap)
        object()->setLocalPosition(resetPosition);
    // The front item of either hand pose list goes home whatever the snapping flags and exemptions
    // say.
    if (!r.CustomHands.empty() && r.CustomHands.front() == object()) object()->setLocalPosition(resetPosition);
    if (!r.CustomNoHands.empty() && r.CustomNoHands.front() == object()) {
        object()->setLocalPosition(resetPosition);
        // Both arms are shown first and then hidden by side, which settles what update() showed:
        // with only the left flag set, the right arm stays visible and the left one goes.
        setActive(r.ArmRight, true);
        setActive(r.ArmLeft, true);
        if (r.CustomPoseButNoHandsLeft) setActive(r.ArmLeft, false);
        if (r.CustomPoseButNoHandsRight) setActive(r.ArmRight, false);
    }
}

void DragandDrop::movementTest() {
    ActiveItems* r = registryOf(ScriptHolder);
    const platform::Vec3 now = object()->position();
    const float dx = now.x - lastPos.x, dy = now.y - lastPos.y;
    const int order = spriteOrder(object());
    // Taken together, the four comparisons fail only when dx and dy both equal threshold; at 0
    // that means the item has not moved.
    if (dx > threshold || dy < threshold || dx < threshold || dy > threshold) {
        if (r) r->ThereHasBeenMovement = true;
    } else if (order - lastsortingorder == sortthreshhold) {
        // An unmoved item whose order changed by exactly sortthreshhold skips the bookkeeping; at
        // 0, that is a click that left the order as it was.
        return;
    }
    lastPos = now;
    lastsortingorder = order;
    if (r) r->ThingsThatUpdateEveryClick();
}

// The home, last position and grab offset are not passed to the visitor: start() sets the first,
// and each press that starts a drag sets the others.
void DragandDrop::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("attachedBTN", attachedBTN);
    v.ref("LeftForearmMask", LeftForearmMask);
    v.ref("RightForearmMask", RightForearmMask);
    v.ref("NewArmLeft", NewArmLeft);
    v.ref("NewArmRight", NewArmRight);
    v.value("moving", moving);
    v.value("lastsortingorder", lastsortingorder);
    v.value("sortthreshhold", sortthreshhold);
    v.value("SnaptoPlace", SnaptoPlace);
    v.value("AccessoryDontSnap", AccessoryDontSnap);
    v.value("BagOrPetDontSnap", BagOrPetDontSnap);
    v.value("ThisIsFlippable", ThisIsFlippable);
    v.value("ThisisFlipped", ThisisFlipped);
    v.value("Thisdisablesleftarm", Thisdisablesleftarm);
    v.value("Thisdisablesrightarm", Thisdisablesrightarm);
    v.value("Thishaslongsleeves", Thishaslongsleeves);
}

}  // namespace game
