// The registry's colour rules: gathering the colour lists and re-applying the recorded colour of
// each kind by finding a choice with that number (a number names a colour within its kind only).
#include "stage/ColourRules.hpp"

#include "colour/ChangeEyeColourScript.hpp"
#include "colour/ChangeGradientMap.hpp"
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

// The second hair colour's own steps (its buttons and the dye clones) come after the hair palette
// and after the wardrobe's hair buttons; they are gathered with that colour.
void gatherColourLists(ActiveItems& r) {
    appendChildrenWith<ChangeGradientMap>(r.HairColours, r.Palette_HairColourBtns);
    for (platform::SceneObject* holder : {r.HairCategory1, r.HairCategory2, r.HairCategory3, r.HairCategory4})
        appendChildren(r.hairsToColour, holder);
    r.hairsToColour.insert(r.hairsToColour.end(), r.extrahairsToColour.begin(), r.extrahairsToColour.end());
    for (platform::SceneObject* page : {r.BTN_HairContent, r.BTN_HairBackContent, r.BTN_HairExtraContent})
        appendChildrenWith<BTNHair>(r.hairsToColour, page);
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
    if (SecondSelectedColour <= 0)
        TurnSecondColourOff();
    else
        TurnSecondColourOn();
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
