/*
 * Colours the garments of one kind, shirt, jacket, dress or bottom, from a colour button. Each
 * kind's method picks a garment list of the registry and the field that remembers its colour, and
 * recolour() works on both. ChangeColour() chooses among jacket, dress and bottom by the button's
 * flags, while shirts have their own entry.
 */
#include "colour/ChangeShirtColourScript.hpp"

#include "colour/Recolour.hpp"
#include "menus/UnderBubbles.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

// index refers to a field of the registry, so the colour is remembered for the kind the caller
// chose. An empty list leaves it as it was, but the bubble's TurnchildImageOff() still runs.
void ChangeShirtColourScript::recolour(ActiveItems& r, ObjectList& worn, int& index) {
    for (platform::SceneObject* garment : worn) {
        auto* sprite = spriteRendererOf(garment);
        if (sprite && sprite->material() != assignedmaterial) giveMaterial(garment, assignedmaterial);
        // A garment coloured with number 0 ends on materialSpriteDefault even if it was just given
        // assignedmaterial; with number 3 it keeps assignedmaterial to carry the map.
        if (ColourNumber == 0) giveMaterial(garment, materialSpriteDefault);
        // With number 0 the map lands on the plain material, which ignores it.
        setGradientMap(garment, m_MainTexture);
        index = ColourNumber;
    }
    if (auto* bubble = r.ClothingColourBubble ? r.ClothingColourBubble->get<UnderBubbles>() : nullptr)
        bubble->TurnchildImageOff();
}

void ChangeShirtColourScript::ChangeShirtColour() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    playClick(*r);
    recolour(*r, r->shirtToColour, r->SelectedShirtColour);
}

void ChangeShirtColourScript::ChangeColour() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    playClick(*r);
    // The first flag set wins: with JacketColour and DressColour both set only jackets change, and
    // with none set only the click is played. The three methods called here play no click
    // themselves.
    if (JacketColour)
        ChangeJacketColour();
    else if (DressColour)
        ChangeDressColour();
    else if (BottomColour)
        ChangeBottomColour();
}

void ChangeShirtColourScript::ChangeJacketColour() {
    if (ActiveItems* r = registryOf(ScriptHolder)) recolour(*r, r->jacketToColour, r->SelectedJacketColour);
}

void ChangeShirtColourScript::ChangeDressColour() {
    if (ActiveItems* r = registryOf(ScriptHolder)) recolour(*r, r->dressToColour, r->SelectedDressColour);
}

void ChangeShirtColourScript::ChangeBottomColour() {
    if (ActiveItems* r = registryOf(ScriptHolder)) recolour(*r, r->bottomToColour, r->SelectedBottomColour);
}

void ChangeShirtColourScript::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("ColourNumber", ColourNumber);
    v.value("JacketColour", JacketColour);
    v.value("DressColour", DressColour);
    v.value("BottomColour", BottomColour);
}

platform::InvokeResult ChangeShirtColourScript::invoke(std::string_view operation, std::string_view) {
    if (operation == "ChangeShirtColour")
        ChangeShirtColour();
    else if (operation == "ChangeColour")
        ChangeColour();
    else if (operation == "ChangeJacketColour")
        ChangeJacketColour();
    else if (operation == "ChangeDressColour")
        ChangeDressColour();
    else if (operation == "ChangeBottomColour")
        ChangeBottomColour();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
