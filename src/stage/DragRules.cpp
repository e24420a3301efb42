/*
 * Moves an item through press, hold and release, and takes worn items off. The caller owns the
 * remembered place, order and grip, which pickUp fills, follow uses and recordIfChanged compares
 * and renews. pickUp has to run before pressToFront, because pressToFront rewrites the drawing
 * order that pickUp remembers. The stage list in ActiveItems is the shared state: its head is
 * drawn with the highest number, and takeOffWornItem removes entries from it.
 */
#include "stage/DragRules.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawGroup.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

void setOrder(platform::SceneObject* o, int order) {
    setSortingOrder(o, order);
    if (auto* g = o->get<platform::DrawGroup>()) g->setSortingOrder(order);
}

// The group is lowered from its own number, not the sprite's, so a difference between the two
// survives.
void lowerOrder(platform::SceneObject* o) {
    setSortingOrder(o, sortingOrderOf(o) - 1);
    if (auto* g = o->get<platform::DrawGroup>()) g->setSortingOrder(g->sortingOrder() - 1);
}

// Puts both of her own arms back and resets the pose to 0. The loops walk copies of the child
// lists, so they do not depend on those lists staying unchanged while setActive runs.
void restoreArms(ActiveItems& r) {
    r.CustomArmLeft = r.CustomArmRight = false;
    for (platform::SceneObject* holder : {r.ArmLeftCategory, r.ArmRightCategory})
        if (holder)
            for (platform::SceneObject* c : std::vector<platform::SceneObject*>(holder->children()))
                c->setActive(false);
    if (r.ArmLeft) r.ArmLeft->setActive(true);
    if (r.ArmRight) r.ArmRight->setActive(true);
    r.SelectedPose = 0;
}

}  // namespace

// Each block acts only when the item is at the front of its list, so an item in none of the three
// changes nothing here.
void releasePoseAndLegs(ActiveItems& r, platform::SceneObject* item) {
    if (!r.CustomNoHands.empty() && r.CustomNoHands.front() == item) {
        r.CustomPoseButNoHandsLeft = r.CustomPoseButNoHandsRight = false;
        restoreArms(r);
        r.CustomNoHands.clear();
    }
    if (!r.CustomHands.empty() && r.CustomHands.front() == item) {
        r.CustomPoseAndHandsLeft = r.CustomPoseAndHandsRight = false;
        restoreArms(r);
        r.CustomHands.clear();
    }
    if (!r.CustomLegs.empty() && r.CustomLegs.front() == item) {
        r.BaseLegsHidden = false;
        // What she wears under a long dress stays on.
        if (r.PantsCategory)
            for (platform::SceneObject* c : std::vector<platform::SceneObject*>(r.PantsCategory->children()))
                if (c == item || !contains(r.PlayerSelectedActiveItem, c)) c->setActive(false);
        r.LegsOfWornBottom();
    }
}

void setMirrored(platform::SceneObject* item, bool flipped) {
    platform::Vec3 s = item->localScale();
    s.x = flipped ? -std::fabs(s.x) : std::fabs(s.x);
    item->setLocalScale(s);
}

// Undoes what wearing the item changed, step by step. The item leaves PlayerSelectedActiveItem
// before the pose and legs are released, and it is switched off before FitToWhatSheWears, so both
// work on the look without it.
void takeOffWornItem(ActiveItems& r, platform::SceneObject* item) {
    if (contains(r.shirtToColour, item)) {
        if (auto* s = spriteOf(item)) s->setMaterial(r.materialSpriteDefault);
        std::erase(r.shirtToColour, item);
    }
    if (!contains(r.InactiveItemsList, item)) r.InactiveItemsList.push_back(item);
    std::erase(r.PlayerSelectedActiveItem, item);
    auto* drag = item->get<DragandDrop>();
    if (drag) item->setLocalPosition(drag->resetPosition);
    setMask(item, platform::MaskInteraction::None);
    releasePoseAndLegs(r, item);
    if (contains(r.FlippableItems, item)) {
        // The scale is touched only when MoveSystem says the item is flipped, but the item leaves
        // FlippableItems either way.
        if (auto* older = item->get<MoveSystem>(); older && older->ThisisFlipped) {
            setMirrored(item, false);
            older->ThisisFlipped = false;
        }
        std::erase(r.FlippableItems, item);
    }
    if (drag && drag->Thisdisablesleftarm) {
        r.BaseLeftHandOff = false;
        setActive(r.ArmLeft, true);
    }
    if (drag && drag->Thisdisablesrightarm) {
        r.BaseRightHandOff = false;
        setActive(r.ArmRight, true);
    }
    item->setActive(false);
    r.FitToWhatSheWears();
    // An item without a DragandDrop or a wardrobe button ends here, with no count to lower and no
    // shorts to bring back.
    auto* button = drag && drag->attachedBTN ? drag->attachedBTN->get<BTN_Instantiate>() : nullptr;
    if (!button) return;
    // The count stops at zero, so taking off an item that was not counted cannot make it negative.
    if (button->InstantiateCount > 0) button->InstantiateCount -= 1;
    if (button->CategoryParent && button->CategoryParent == r.PantsCategory) r.PutDefaultShortsBack();
}

void deleteWornItem(ActiveItems& r, platform::SceneObject* item) {
    takeOffWornItem(r, item);
    r.FitArms();
}

// Falls back to a default Vec2 when the engine, its input service or the main camera is absent, so
// callers need no check of their own.
platform::Vec2 pointerWorld(const platform::Engine* engine) {
    auto* in = engine ? engine->service<platform::Input>() : nullptr;
    const platform::Camera* camera = platform::Camera::main(engine);
    return in && camera ? camera->screenToWorld(in->pointerPosition()) : platform::Vec2{};
}

bool primaryWentDown(const platform::Engine* engine) {
    auto* in = engine ? engine->service<platform::Input>() : nullptr;
    return in && in->primaryWentDownThisFrame();
}

// Stores the grip as pointer minus local position. With the pointer at (5, 2) and the item at (3,
// 1) the grip is (2, 1); when the pointer reaches (6, 2), follow puts the item at (4, 1), so it
// does not jump to the pointer.
void pickUp(platform::SceneObject* item, platform::Vec3& lastPos, int& lastOrder, float& startX,
            float& startY) {
    lastPos = item->position();
    const auto* sprite = item->get<platform::SpriteRenderer>();
    lastOrder = sprite ? sprite->sortingOrder() : 0;
    const platform::Vec2 p = pointerWorld(item->engine());
    startX = p.x - item->localPosition().x;
    startY = p.y - item->localPosition().y;
}

void follow(ActiveItems* r, platform::SceneObject* item, float startX, float startY) {
    const platform::Vec2 p = pointerWorld(item->engine());
    item->setLocalPosition(platform::Vec3{p.x - startX, p.y - startY, item->localPosition().z});
    // The item still moves without a registry; only the delete bar and the arms need one.
    if (!r) return;
    if (r->deletebtn) r->deletebtn->setActive(true);
    // While an item that brings an arm is carried away from her, her own arm shows in its place.
    if (BTN_Instantiate* b = wardrobeButtonOf(item); b && (bringsArm(*b, true) || bringsArm(*b, false)))
        r->FitArms(item);
}

void homePoseItem(ActiveItems& r, platform::SceneObject* item, platform::Vec3 home) {
    // A pose item goes home whether or not its arm holds its side now (it may be hidden under
    // another's): it is drawn around her arm.
    const BTN_Instantiate* b = wardrobeButtonOf(item);
    // The button or either of the two pose lists is enough to send the item home; any other item
    // stays where the caller left it.
    if ((b && isPoseItem(*b)) || (!r.CustomHands.empty() && r.CustomHands.front() == item) ||
        (!r.CustomNoHands.empty() && r.CustomNoHands.front() == item))
        item->setLocalPosition(home);
}

bool recordIfChanged(ActiveItems* r, platform::SceneObject* item, platform::Vec3& lastPos, int& lastOrder,
                     float threshold, int sortThreshold, bool restacked) {
    const platform::Vec3 now = item->position();
    const float dx = now.x - lastPos.x, dy = now.y - lastPos.y;
    const auto* sprite = item->get<platform::SpriteRenderer>();
    const int order = sprite ? sprite->sortingOrder() : 0;
    // With a threshold of 0, any difference counts: from x 2.0 to 2.1 dx is above it, and from 2.0
    // to 1.9 below it.
    if (dx > threshold || dy < threshold || dx < threshold || dy > threshold) {
        if (r) r->ThereHasBeenMovement = true;
    } else if (!restacked && order - lastOrder == sortThreshold) {
        // Nothing moved, so the remembered place and order stay as they are.
        return false;
    }
    lastPos = now;
    lastOrder = order;
    if (r) r->ThingsThatUpdateEveryClick();
    // Without a registry the place and order are still renewed, but the result is false because
    // nothing was recorded.
    return r != nullptr;
}

bool pressToFront(ActiveItems& r, platform::SceneObject* item) {
    ObjectList& list = r.PlayerSelectedActiveItem;
    // Taken before the purge and the move to the front, so the comparison at the end covers both.
    const auto before = stackingOf(list);
    if (!list.empty()) {
        // Entries that are null or switched off leave the list, and the switched-off ones drop to
        // order 0.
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
    std::erase(list, item);
    list.insert(list.begin(), item);
    // With A, B, C numbered 3, 2, 1, pressing C gives C 3, A 2, B 1. An item new to the list makes
    // the count 4: it gets 4, and the others go down to 2, 1, 0.
    setOrder(item, static_cast<int>(list.size()));
    for (std::size_t i = 1; i < list.size(); ++i) lowerOrder(list[i]);
    return stackingOf(list) != before;
}

}  // namespace game
