/*
 * Switches two masks on and a third object off when enabled, and the masks off again when
 * disabled; all of it goes through one helper that passes over an unset reference.
 */
#include "menus/OnAwakeMask.hpp"

#include "platform/core/SceneObject.hpp"

namespace game {

namespace {
void setActive(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void OnAwakeMask::onEnable() {
    setActive(MaskToShow, true);
    setActive(MaskToShow2, true);
    setActive(ObjToHide, false);
}

void OnAwakeMask::onDisable() {
    setActive(MaskToShow, false);
    setActive(MaskToShow2, false);
}

void OnAwakeMask::references(platform::RefVisitor& v) {
    v.ref("MaskToShow", MaskToShow);
    v.ref("MaskToShow2", MaskToShow2);
    v.ref("ObjToHide", ObjToHide);
}

}  // namespace game
