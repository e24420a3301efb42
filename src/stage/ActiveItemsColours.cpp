// The registry's colour rules: gathering the colour lists and re-applying the recorded colour of
// each kind by finding a choice with that number (a number names a colour within its kind only).
#include "stage/ActiveItemsColours.hpp"

#include "colour/ChangeEyeColourScript.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "colour/ChangeSecondHairColour.hpp"
#include "colour/ChangeShirtColourScript.hpp"
#include "colour/ChangeSkinColour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/BTNHair.hpp"
#include "stage/StageObjects.hpp"

namespace game {

namespace {

template <class T>
void appendChildrenWith(ObjectList& out, platform::SceneObject* parent) {
    if (!parent) return;
    for (platform::SceneObject* c : parent->children())
        if (c->get<T>()) out.push_back(c);
}

void appendChildren(ObjectList& out, platform::SceneObject* parent) {
    if (parent) out.insert(out.end(), parent->children().begin(), parent->children().end());
}

// The first button under `parent` that carries `number`, or null: clothing kinds apply one match.
ChangeShirtColourScript* firstClothingChoice(platform::SceneObject* parent, int number) {
    if (!parent) return nullptr;
    for (platform::SceneObject* c : parent->children())
        if (auto* choice = c->get<ChangeShirtColourScript>(); choice && choice->ColourNumber == number)
            return choice;
    return nullptr;
}

}  // namespace

// The second hair colour's swatches copy the hair palette's, and its dye copies are made of the
// hair pieces, so each follows the list it is made from.
void gatherColourLists(ActiveItems& r) {
    appendChildrenWith<ChangeGradientMap>(r.HairColours, r.Palette_HairColourBtns);
    makeSecondColourButtons(r);
    for (platform::SceneObject* holder : {r.HairCategory1, r.HairCategory2, r.HairCategory3, r.HairCategory4})
        appendChildren(r.hairsToColour, holder);
    r.hairsToColour.insert(r.hairsToColour.end(), r.extrahairsToColour.begin(), r.extrahairsToColour.end());
    for (platform::SceneObject* page : {r.BTN_HairContent, r.BTN_HairBackContent, r.BTN_HairExtraContent})
        appendChildrenWith<BTNHair>(r.hairsToColour, page);
    makeDyeCopies(r);
    appendChildren(r.skinColourBTNList, r.SkinColourContent);
    r.skinToColour.insert(r.skinToColour.end(), r.DragSkinsToColourHere.begin(),
                          r.DragSkinsToColourHere.end());
}

void ActiveItems::GetSelectedHairColour() {
    // Every match is applied, in list order: the last one's map stays.
    for (platform::SceneObject* b : HairColours)
        if (auto* hair = b ? b->get<ChangeGradientMap>() : nullptr;
            hair && hair->ColourNumber == SelectedColour)
            hair->AssignMaterialToTheThreeObjects();
    if (SecondSelectedColour <= 0) {
        TurnSecondColourOff();
        return;
    }
    TurnSecondColourOn();
    // The matching dye swatch shows the other dye copies and gives them the colour.
    for (platform::SceneObject* b : SecondHairColourBTNList)
        if (auto* second = b ? b->get<ChangeSecondHairColour>() : nullptr;
            second && second->ColourNumber == SecondSelectedColour)
            second->ChangeColour();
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
    for (platform::SceneObject* b : skinColourBTNList)
        if (auto* skin = b ? b->get<ChangeSkinColour>() : nullptr;
            skin && skin->ColourNumber == SelectedSkinColour)
            skin->ChangeToSkinColour();
    for (platform::SceneObject* b : eyesColourBTNList)
        if (auto* eye = b ? b->get<ChangeEyeColourScript>() : nullptr;
            eye && eye->ColourNumber == SelectedEyeColour)
            eye->ChangeEyeColour();
    if (auto* top = firstClothingChoice(AllShirtColourParent, SelectedShirtColour)) top->ChangeShirtColour();
    if (auto* dress = firstClothingChoice(AllDressColourParent, SelectedDressColour))
        dress->ChangeDressColour();
    if (auto* jacket = firstClothingChoice(AllJacketColourParent, SelectedJacketColour))
        jacket->ChangeJacketColour();
    if (auto* bottom = firstClothingChoice(AllBottomColourParent, SelectedBottomColour))
        bottom->ChangeBottomColour();
}

void ActiveItems::ResetHairColour() {
    SelectedColour = 5;
    GetSelectedHairColour();
}

}  // namespace game
