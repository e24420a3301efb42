#pragma once
// ColourRules: on "ScriptHolder" beside the registry, the colour floor's side of the registry's
// colour steps (see StageColours): gathering the colour lists at its creation, and applying a
// recorded colour again by finding the choice that carries its number (a number names a colour
// within its kind only).
#include "platform/core/Behaviour.hpp"
#include "stage/StageColours.hpp"

namespace game {

class ColourRules : public platform::BehaviourOf<ColourRules>, public StageColours {
   public:
    void gatherColourLists(ActiveItems& registry) override;
    void applyHairColour(ActiveItems& registry) override;
    void applySecondHairColour(ActiveItems& registry) override;
    void applyColours(ActiveItems& registry) override;
};

}  // namespace game
