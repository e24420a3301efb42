/*
 * Runs one drag from press to release, with moving as the switch between idle and held. A press
 * stores the starting place and order and restacks the item, update carries it along, and the
 * release goes to remove or keep before movementTest decides whether to record. onDisable ends a
 * drag that gets no release. The registry is looked up through ScriptHolder at each step.
 */
#include "stage/DragandDrop.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawGroup.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/Btn_DeleteDrag.hpp"
#include "stage/DragRules.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void DragandDrop::start() {
    // A home set by HomeIsHere wins, since the item may have been moved from there before start
    // runs.
    if (!homeGiven_) resetPosition = object()->localPosition();
}

void DragandDrop::HomeIsHere() {
    resetPosition = object()->localPosition();
    homeGiven_ = true;
}

void DragandDrop::ResetItemPosition() {
    object()->setLocalPosition(resetPosition);
    object()->setLocalScale(platform::Vec3{1, 1, 1});
}

void DragandDrop::bringToFront() {
    if (ActiveItems* r = registryOf(ScriptHolder)) restacked_ = pressToFront(*r, object());
}

void DragandDrop::onPointerDown(const platform::PointerEvent&) {
    // A pointer that arrives with the button already down does not start a drag.
    if (!primaryWentDown(engine())) return;
    // Has to come before bringToFront, which changes the drawing order being remembered here.
    pickUp(object(), lastPos, lastsortingorder, startPosX, startPosY);
    bringToFront();
    moving = true;
}

// A held item follows the pointer every frame until it is let go.
double DragandDrop::updateDueIn() const { return moving ? 0 : std::numeric_limits<double>::infinity(); }

void DragandDrop::update() {
    if (!moving) return;
    ActiveItems* r = registryOf(ScriptHolder);
    follow(r, object(), startPosX, startPosY);
    if (!r) return;
}

// Taken off while held (a load or an undo finishing under the finger), the item is let go there:
// shown again later, it would otherwise follow the pointer with no release to come.
void DragandDrop::onDisable() {
    // Clearing and testing moving in one step leaves the bar alone when an item that is not held
    // is switched off.
    if (!std::exchange(moving, false)) return;
    if (ActiveItems* r = registryOf(ScriptHolder)) {
        tintDeleteBar(r->deletebtn, false);
        setActive(r->deletebtn, false);
    }
}

void DragandDrop::onPointerUp(const platform::PointerEvent&) {
    if (!moving) return;
    // Cleared before remove switches the item off, so onDisable finds no drag to end.
    moving = false;
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) {
        platform::Log::error("AttachScriptHolder");
        return;
    }
    auto* bar = r->DeleteBtnDrag ? r->DeleteBtnDrag->get<Btn_DeleteDrag>() : nullptr;
    // Read before remove, which clears the flag.
    const bool takenOff = bar && bar->deleteYes;
    if (takenOff)
        remove();
    else
        keep();
    // Taken off, it changed the look, however little it moved or restacked on its way.
    if (!movementTest() && takenOff) r->ThingsThatUpdateEveryClick();
}

void DragandDrop::remove() {
    // The registry is used unchecked here and in keep; onPointerUp has already returned if there
    // is none.
    ActiveItems& r = *registryOf(ScriptHolder);
    if (auto* sound = r.Sound_Bin ? r.Sound_Bin->get<platform::AudioSource>() : nullptr) sound->play();
    tintDeleteBar(r.deletebtn, false);
    setActive(r.deletebtn, false);
    deleteWornItem(r, object());
    // Cleared by hand, so that the next release does not read this drag's answer.
    if (auto* bar = r.DeleteBtnDrag ? r.DeleteBtnDrag->get<Btn_DeleteDrag>() : nullptr)
        bar->deleteYes = false;
}

void DragandDrop::keep() {
    ActiveItems& r = *registryOf(ScriptHolder);
    tintDeleteBar(r.deletebtn, false);
    setActive(r.deletebtn, false);
    // Either this item's own switch or the registry's magnet asks for snapping, and either of the
    // two exemptions overrules both.
    if ((SnaptoPlace || r.SnappingIsOn) && !AccessoryDontSnap && !BagOrPetDontSnap)
        object()->setLocalPosition(resetPosition);
    homePoseItem(r, object(), resetPosition);
    // Comes last, because follow may have fitted the arms as if this item were not worn.
    r.FitArms();
}

bool DragandDrop::movementTest() {
    // The exchange uses up restacked_, so one press cannot count for a later release.
    return recordIfChanged(registryOf(ScriptHolder), object(), lastPos, lastsortingorder, threshold,
                           sortthreshhold, std::exchange(restacked_, false));
}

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
