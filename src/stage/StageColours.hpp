#pragma once
// StageColours: what the registry asks of the colour floor. At its creation the colour lists are
// gathered (and the second hair colour's swatches and dye copies made); after a load, an undo or
// a reset the recorded colour numbers are applied again by the swatches that carry them. The
// colour floor's ColourRules, on the registry's own object, does it; with none there no colour
// changes.
namespace game {

class ActiveItems;

class StageColours {
   public:
    virtual void gatherColourLists(ActiveItems& registry) = 0;
    // The hair colour swatches whose number is SelectedColour, each in turn.
    virtual void applyHairColour(ActiveItems& registry) = 0;
    // The dye swatches whose number is SecondSelectedColour.
    virtual void applySecondHairColour(ActiveItems& registry) = 0;
    // The skin, eye and clothing colours of their recorded numbers.
    virtual void applyColours(ActiveItems& registry) = 0;

   protected:
    ~StageColours() = default;
};

}  // namespace game
