#pragma once
// KeptSettingsReader: on "ScriptHolder" beside the registry, gives it the settings kept between
// runs at its creation (see KeptSettings): the play time so far, and the saved volumes as slider
// positions turned into decibels on its mixers, the sliders' default where none is saved. A damaged
// value is clamped, so a mixer never gets minus infinity.
#include "platform/core/Behaviour.hpp"
#include "stage/KeptSettings.hpp"

namespace game {

class KeptSettingsReader : public platform::BehaviourOf<KeptSettingsReader>, public KeptSettings {
   public:
    void restoreSettings(ActiveItems& registry) override;
};

}  // namespace game
