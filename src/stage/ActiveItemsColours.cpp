// The registry's colour steps. Applying a recorded colour is the colour floor's (StageColours, by
// the choice that carries its number); showing and hiding the second hair colour is the registry's
// own, by the hair she wears.
#include <vector>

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

void ActiveItems::ShowDyeOnWornHair() {
    for (platform::SceneObject* holder : {HairCategoryDye, HairCategoryDyeBack})
        if (holder)
            for (platform::SceneObject* dye : std::vector<platform::SceneObject*>(holder->children()))
                dye->setActive(false);
    // The piece that shows in the layer: the current-hair field may name a template, or a piece
    // taken off since, and a piece just pressed is not in the stage list yet.
    auto wornIn = [this](platform::SceneObject* holder,
                         platform::SceneObject* current) -> platform::SceneObject* {
        if (!holder) return nullptr;
        if (current && current->parent() == holder && current->activeInHierarchy()) return current;
        for (platform::SceneObject* e : PlayerSelectedActiveItem)
            if (e && e->parent() == holder && e->activeInHierarchy()) return e;
        return nullptr;
    };
    const std::pair<platform::SceneObject*, platform::SceneObject*> layers[] = {
        {HairCategory1, CurrentActiveHair},
        {HairCategory2, CurrentActiveHair2},
        {HairCategory3, CurrentActiveHair3},
        {HairCategory4, CurrentActiveHairBack}};
    for (const auto& [holder, current] : layers) {
        const platform::SceneObject* hair = wornIn(holder, current);
        const auto* attach = hair ? hair->get<AttachToHair>() : nullptr;
        platform::SceneObject* dye = attach ? attach->HairCloneforDye : nullptr;
        if (!dye) continue;
        dye->setActive(true);
        if (auto* s = spriteOf(dye)) s->setMaskInteraction(platform::MaskInteraction::VisibleInsideMask);
    }
    if (const auto front = dyeMaskHeights(wornIn(HairCategory1, CurrentActiveHair)))
        for (platform::SceneObject* mask : {SecondHairMask, SecondHairBackMask})
            if (mask) mask->setLocalPosition(platform::Vec3{kFrontDyeMaskX, front->front, 0});
    if (const auto back = dyeMaskHeights(wornIn(HairCategory4, CurrentActiveHairBack));
        back && SecondHairBackMask)
        SecondHairBackMask->setLocalPosition(platform::Vec3{kBackDyeMaskX, back->back, 0});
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
