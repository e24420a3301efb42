/*
 * Clones a template under a holder on each press and enters the clone at the head of the
 * registry's worn list, where restacking and the click bookkeeping follow. The registry is looked
 * up from the script holder once at start, and again on use while that has not happened. A running
 * count against a limit decides whether a press still makes a copy, and names already under the
 * holder decide the copy's number. Destroying the template ends the button's use but leaves its
 * copies alone.
 */
#include "stage/BTN_InstantiateACC.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/OlderItemsStacking.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void BTN_InstantiateACC::start() { ActiveItemslist = registryOf(ScriptHolder); }

void BTN_InstantiateACC::TurnItemOn() {
    ActiveItems* reg = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    // A template destroyed by whatever means leaves the button unset: a press then does nothing.
    if (attachedClothingItem && attachedClothingItem->destroyed()) attachedClothingItem = nullptr;
    platform::SceneObject* templ = attachedClothingItem;
    if (!reg || !templ) return;
    ActiveItems& r = *reg;
    // The template goes back to its place before the limit is checked, so even a press that makes
    // no copy resets it.
    if (auto* older = templ->get<MoveSystem>()) older->ResetItemPosition();
    if (auto* drag = templ->get<DragandDrop>()) drag->ResetItemPosition();
    if (InstantiateCount >= MaxTimesToInstantiate) return;
    const int number = nextCopyNumber();
    platform::SceneObject* copy = object()->scene()->instantiate(templ, parent);
    InstantiateCount += 1;
    // The copy starts at its holder's origin with no rotation, wherever the template stands; this
    // is done before HomeIsHere() is called on it.
    copy->setLocalPosition(platform::Vec3{});
    copy->setRotation(0);
    copy->setName(templ->name() + "(Clone)ACNumber" + std::to_string(number));
    auto* drag = copy->get<DragandDrop>();
    if (drag) {
        drag->ScriptHolder = ScriptHolder;
        drag->HomeIsHere();
    }
    copy->setActive(true);
    r.PlayerSelectedActiveItem.insert(r.PlayerSelectedActiveItem.begin(), copy);
    if (Flippable && drag) {
        drag->ThisIsFlippable = true;
        r.FlippableItems.push_back(copy);
    }
    purgeAndRenumber(r, false);
    // A copy made while the history is being loaded skips the click bookkeeping, since it is not a
    // new choice by the player.
    if (!r.ThisisBeingLoadedHistory) r.ThingsThatUpdateEveryClick();
}

// Above every copy there is, shown or not: a record keys each copy by its name, and a restore
// shows a hidden copy again by it.
int BTN_InstantiateACC::nextCopyNumber() const {
    // With no template or no holder there are no names to compare, so numbering starts at 1.
    if (!attachedClothingItem || !parent) return 1;
    const std::string prefix = attachedClothingItem->name() + "(Clone)ACNumber";
    int highest = 0;
    for (const platform::SceneObject* c : parent->children()) {
        const std::string& name = c->name();
        // At least one digit, since stoi throws on empty text, and at most nine, since 999999999
        // still fits an int.
        if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }))
            highest = std::max(highest, std::stoi(digits));
    }
    // Gaps are not filled: copies numbered 1 and 3 make the next one 4.
    return highest + 1;
}

void BTN_InstantiateACC::TurnItemOff() {
    platform::SceneObject* templ = attachedClothingItem;
    if (!templ) return;
    templ->setActive(false);
    // Cleared before the destroy, so a later press stops at the template check.
    attachedClothingItem = nullptr;
    templ->scene()->destroy(templ);
}

void BTN_InstantiateACC::CheckCustomArms() {
    platform::Scene* scene = object()->scene();
    ActiveItems* r = ActiveItemslist ? ActiveItemslist : registryOf(ScriptHolder);
    if (!scene || !r) return;
    ArmLeft = scene->findWithTag("Left Arm");
    ArmRight = scene->findWithTag("Right Arm");
    // An arm's sprite shows only while its side has no custom arm. A plain side also switches the
    // custom hands' sprites off; nothing here switches them on.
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

// ActiveItemslist is not listed because it can be found again from ScriptHolder.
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

platform::InvokeResult BTN_InstantiateACC::invoke(std::string_view operation, std::string_view) {
    if (operation == "TurnItemOn")
        TurnItemOn();
    else if (operation == "TurnItemOff")
        TurnItemOff();
    else if (operation == "CheckCustomArms")
        CheckCustomArms();
    else
        return platform::InvokeResult::UnknownOperation;
    // Done means the name was known, not that something changed: a press at the limit returns it
    // too.
    return platform::InvokeResult::Done;
}

}  // namespace game
