// The registry's colour steps. Applying a recorded colour is the colour floor's (StageColours, by
// the choice that carries its number); showing and hiding the second hair colour is the registry's
// own, by the hair she wears.
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/StageColours.hpp"
#include "stage/StageObjects.hpp"

namespace game {

void ActiveItems::GetSelectedHairColour() {
    StageColours* colours = stageColours();
    if (colours) colours->applyHairColour(*this);
    if (SecondSelectedColour <= 0) {
        TurnSecondColourOff();
        return;
    }
    TurnSecondColourOn();
    if (colours) colours->applySecondHairColour(*this);
}

void ActiveItems::TurnSecondColourOn() {
    setActive(SecondHairMask, true);
    setActive(SecondHairBackMask, true);
    SecondHairOn = true;
    const auto* attach = CurrentActiveHair ? CurrentActiveHair->get<AttachToHair>() : nullptr;
    for (platform::SceneObject* dye : secondhairToColour) {
        if (!dye || !attach || dye != attach->HairCloneforDye) continue;
        dye->setActive(true);
        if (const auto heights = dyeMaskHeights(CurrentActiveHair); heights && SecondHairMask)
            SecondHairMask->setLocalPosition(platform::Vec3{kFrontDyeMaskX, heights->front, 0});
        if (auto* s = spriteOf(dye)) s->setMaskInteraction(platform::MaskInteraction::VisibleInsideMask);
    }
}

// The dye copies stay as they are: without a mask nothing of them is drawn.
void ActiveItems::TurnSecondColourOff() {
    setActive(SecondHairMask, false);
    setActive(SecondHairBackMask, false);
    SecondHairOn = false;
}

void ActiveItems::GetSelectedColour() {
    if (auto* colours = stageColours()) colours->applyColours(*this);
}

void ActiveItems::ResetHairColour() {
    SelectedColour = 5;
    GetSelectedHairColour();
}

}  // namespace game
