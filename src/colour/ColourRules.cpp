#include "colour/ColourRules.hpp"

#include "colour/ChangeEyeColourScript.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "colour/ChangeSecondHairColour.hpp"
#include "colour/ChangeShirtColourScript.hpp"
#include "colour/ChangeSkinColour.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"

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
void ColourRules::gatherColourLists(ActiveItems& r) {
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

// Every match is applied, in list order: the last one's map stays.
void ColourRules::applyHairColour(ActiveItems& r) {
    for (platform::SceneObject* b : r.HairColours)
        if (auto* hair = b ? b->get<ChangeGradientMap>() : nullptr;
            hair && hair->ColourNumber == r.SelectedColour)
            hair->AssignMaterialToTheThreeObjects();
}

// The matching dye swatch shows the other dye copies and gives them the colour.
void ColourRules::applySecondHairColour(ActiveItems& r) {
    for (platform::SceneObject* b : r.SecondHairColourBTNList)
        if (auto* second = b ? b->get<ChangeSecondHairColour>() : nullptr;
            second && second->ColourNumber == r.SecondSelectedColour)
            second->ChangeColour();
}

void ColourRules::applyColours(ActiveItems& r) {
    for (platform::SceneObject* b : r.skinColourBTNList)
        if (auto* skin = b ? b->get<ChangeSkinColour>() : nullptr;
            skin && skin->ColourNumber == r.SelectedSkinColour)
            skin->ChangeToSkinColour();
    for (platform::SceneObject* b : r.eyesColourBTNList)
        if (auto* eye = b ? b->get<ChangeEyeColourScript>() : nullptr;
            eye && eye->ColourNumber == r.SelectedEyeColour)
            eye->ChangeEyeColour();
    if (auto* top = firstClothingChoice(r.AllShirtColourParent, r.SelectedShirtColour))
        top->ChangeShirtColour();
    if (auto* dress = firstClothingChoice(r.AllDressColourParent, r.SelectedDressColour))
        dress->ChangeDressColour();
    if (auto* jacket = firstClothingChoice(r.AllJacketColourParent, r.SelectedJacketColour))
        jacket->ChangeJacketColour();
    if (auto* bottom = firstClothingChoice(r.AllBottomColourParent, r.SelectedBottomColour))
        bottom->ChangeBottomColour();
}

}  // namespace game
