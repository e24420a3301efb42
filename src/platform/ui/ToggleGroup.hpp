#pragma once
// ToggleGroup: on the object that toggles name as their group; at most one of them is on, and
// unless allowSwitchOff, the one that is on stays on when clicked or set off (see Toggle).
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {

class Toggle;

class ToggleGroup : public BehaviourOf<ToggleGroup> {
   public:
    bool allowSwitchOff = false;

    // The enabled toggles of this scene that name this object as their group, in tree order.
    std::vector<Toggle*> toggles() const;
    bool anyOn() const;
    void references(RefVisitor& v) override { v.value("allowSwitchOff", allowSwitchOff); }
};

}  // namespace platform
