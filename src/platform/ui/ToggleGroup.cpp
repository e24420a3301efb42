/*
 * Finds a group's members by searching the scene on each call, so no stored list can go stale when
 * toggles are enabled, disabled or regrouped.
 */
#include "platform/ui/ToggleGroup.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/Toggle.hpp"

namespace platform {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    // Outside a scene the group is empty.
    if (!object() || !object()->scene()) return out;
    for (Toggle* t : object()->scene()->findAll<Toggle>())
        if (t->group == object() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

}  // namespace platform
