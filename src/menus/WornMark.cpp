/*
 * Checks the button at each update and keeps Mark's active flag equal to the result. The kind of
 * item is told by the first script found on the object, in the order BTN_Instantiate, BTNHair,
 * BTNItemWHands; an object with none of them counts as not worn.
 */
#include "menus/WornMark.hpp"

#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace game {

namespace {

bool on(const platform::SceneObject* copy) { return copy && copy->activeSelf() && !copy->destroyed(); }

// Accessory copies are numbered; any one of them on counts.
bool anyCopyOn(const BTN_Instantiate& b) {
    if (on(b.attachedClothingItemClone)) return true;
    if (!b.attachedClothingItem || !b.CategoryParent || b.MaxTimesToInstantiate <= 0) return false;
    // For an item named "Ring" the prefix is "Ring(Clone)", which matches "Ring(Clone)" and
    // "Ring(Clone)2" but not "Ring2(Clone)".
    const std::string prefix = b.attachedClothingItem->name() + "(Clone)";
    for (const platform::SceneObject* c : b.CategoryParent->children())
        if (c->name().starts_with(prefix) && on(c)) return true;
    return false;
}

}  // namespace

bool WornMark::worn() const {
    if (auto* b = object()->get<BTN_Instantiate>()) return anyCopyOn(*b);
    if (auto* h = object()->get<BTNHair>()) return on(h->attachedClothingItemClone);
    if (auto* p = object()->get<BTNItemWHands>()) {
        const ActiveItems* r = registryOf(ScriptHolder);
        return r && r->SelectedPose == p->PoseNumber;
    }
    return false;
}

void WornMark::update() {
    if (!Mark) return;
    const bool show = worn();
    // The flag is written only when it changes, not at every update.
    if (Mark->activeSelf() != show) Mark->setActive(show);
}

void WornMark::references(platform::RefVisitor& v) {
    v.ref("Mark", Mark);
    v.ref("ScriptHolder", ScriptHolder);
}

}  // namespace game
