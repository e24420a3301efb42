/*
 * Lets a worn item be carried by the pointer, then either keeps it or takes it off according to
 * where it is let go. A press stores the starting place and order and sets moving; while that flag
 * is set, each update moves the item, slides the wardrobe panel away and colours the delete bar.
 * Release and disabling both clear the flag and bring the panel back. The registry found through
 * ScriptHolder is shared by all these steps and may be absent, in which case the item can still be
 * dragged.
 */
#include "stage/MoveSystem.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UiImage.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragRules.hpp"
#include "stage/StageObjects.hpp"
#include "stage/WardrobePanel.hpp"

namespace game {

namespace {

// The wardrobe panel slides away while an older item is carried.
void closePanel(ActiveItems& r, bool close) {
    // An unset PanelOpener and an object without a WardrobePanel both end as a null panel, so the
    // call then does nothing.
    if (auto* panel = r.PanelOpener ? r.PanelOpener->get<WardrobePanel>() : nullptr) panel->slideAway(close);
}

void tint(platform::SceneObject* bar, platform::Color c) {
    if (auto* image = bar ? bar->get<platform::UiImage>() : nullptr) image->setColor(c);
}

}  // namespace

void MoveSystem::awake() { resetPosition = object()->localPosition(); }

// The request works once: the flag is cleared after the item has gone back to the place that
// awake() stored.
void MoveSystem::start() {
    if (!ResetThisPosition) return;
    ResetItemPosition();
    ResetThisPosition = false;
}

void MoveSystem::ResetItemPosition() {
    object()->setLocalPosition(resetPosition);
    object()->setLocalScale(platform::Vec3{1, 1, 1});
}

// Works in fractions of the view, so the picture's size does not matter: (0.5, 0.1) counts as over
// the bin, (0.5, 0.2) does not, because the limit itself is excluded. Without a main camera
// nothing counts, and a release keeps the item.
bool MoveSystem::overTheBin() const {
    const platform::Camera* camera = platform::Camera::main(engine());
    if (!camera) return false;
    const platform::Vec2 v = camera->worldToViewport(object()->position().xy());
    return v.x > 0 && v.y < 0.2f;
}

void MoveSystem::onPointerDown(const platform::PointerEvent&) {
    // Any other press leaves moving unset, and the later handlers then return at once.
    if (!primaryWentDown(engine())) return;
    pickUp(object(), lastPos, lastsortingorder, startPosX, startPosY);
    if (ActiveItems* r = registryOf(ScriptHolder)) restacked_ = pressToFront(*r, object());
    moving = true;
}

// A held item follows the pointer every frame until it is let go.
double MoveSystem::updateDueIn() const { return moving ? 0 : std::numeric_limits<double>::infinity(); }

void MoveSystem::update() {
    if (!moving) return;
    ActiveItems* r = registryOf(ScriptHolder);
    follow(r, object(), startPosX, startPosY);
    if (!r) return;
    closePanel(*r, true);
    tint(r->deletebtn,
         overTheBin() ? platform::Color::bytes(255, 0, 0, 100) : platform::Color::bytes(255, 255, 225, 100));
}

// Taken off while held, the item is let go there: shown again later, it would otherwise follow the
// pointer with no release to come, and the wardrobe would stay away.
void MoveSystem::onDisable() {
    // Reads and clears the flag in one step; an item switched off while nobody holds it leaves the
    // bar and panel alone.
    if (!std::exchange(moving, false)) return;
    if (ActiveItems* r = registryOf(ScriptHolder)) {
        setActive(r->deletebtn, false);
        closePanel(*r, false);
    }
}

void MoveSystem::onPointerUp(const platform::PointerEvent&) {
    if (!moving) return;
    // Cleared before remove() switches the item off, so onDisable() finds nothing held.
    moving = false;
    ActiveItems* r = registryOf(ScriptHolder);
    if (r) closePanel(*r, false);
    // Asked before remove() or keep() can send the item home, since afterwards the answer would
    // describe the home place instead of the drop.
    const bool takenOff = overTheBin();
    if (takenOff)
        remove();
    else
        keep();
    // One entry in either list is enough to leave the masks and arm flags as they are.
    if (r && r->CustomNoHands.empty() && r->CustomHands.empty()) {
        for (platform::SceneObject* e : r->PlayerSelectedActiveItem)
            if (auto* s = e ? e->get<platform::SpriteRenderer>() : nullptr)
                s->setMaskInteraction(platform::MaskInteraction::None);
        r->CustomArmLeft = r->CustomArmRight = false;
    }
    if (r) r->FitArms();
    // Taken off, it changed the look, however little it moved or restacked on its way.
    if (!movementTest() && takenOff && r) r->ThingsThatUpdateEveryClick();
}

void MoveSystem::remove() {
    ActiveItems* r = registryOf(ScriptHolder);
    platform::SceneObject* self = object();
    if (r) std::erase(r->PlayerSelectedActiveItem, self);
    self->setLocalPosition(resetPosition);
    // The item has already left the stage list, so the loop in onPointerUp() will not reach it and
    // its mask is lifted here.
    if (auto* s = self->get<platform::SpriteRenderer>())
        s->setMaskInteraction(platform::MaskInteraction::None);
    if (r) {
        releasePoseAndLegs(*r, self);
        if (std::find(r->FlippableItems.begin(), r->FlippableItems.end(), self) != r->FlippableItems.end()) {
            // Negating x undoes the mirroring, for example -1 back to 1, and the flag is cleared
            // with it so the two stay in step.
            if (ThisisFlipped) {
                const platform::Vec3 s = self->localScale();
                self->setLocalScale(platform::Vec3{-s.x, s.y, s.z});
                ThisisFlipped = false;
            }
            std::erase(r->FlippableItems, self);
        }
    }
    self->setActive(false);
    if (r) {
        setActive(r->deletebtn, false);
        closePanel(*r, false);
    }
}

void MoveSystem::keep() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (SnaptoPlace) object()->setLocalPosition(resetPosition);
    if (!r) return;
    homePoseItem(*r, object(), resetPosition);
}

// Stands first in the condition in onPointerUp(), so it runs for every release of a held item,
// kept or taken off. The exchange hands over this press's restack flag and clears it, so it counts
// once.
bool MoveSystem::movementTest() {
    return recordIfChanged(registryOf(ScriptHolder), object(), lastPos, lastsortingorder, threshold,
                           sortthreshhold, std::exchange(restacked_, false));
}

// resetPosition is not among these, as awake() takes it from the object itself.
void MoveSystem::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("LeftForearmMask", LeftForearmMask);
    v.ref("RightForearmMask", RightForearmMask);
    v.value("moving", moving);
    v.value("lastsortingorder", lastsortingorder);
    v.value("sortthreshhold", sortthreshhold);
    v.value("SnaptoPlace", SnaptoPlace);
    v.value("ThisIsFlippable", ThisIsFlippable);
    v.value("ThisisFlipped", ThisisFlipped);
    v.value("Thishaslongsleeves", Thishaslongsleeves);
    v.value("ResetThisPosition", ResetThisPosition);
}

}  // namespace game
