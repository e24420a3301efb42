/*
 * Recolours the eye pieces listed in the registry found through ScriptHolder, or puts the default
 * material back on the template behind the chosen eye button; without a registry both do nothing.
 */
#include "colour/ChangeEyeColourScript.hpp"

#include "colour/Recolour.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"

namespace game {

void ChangeEyeColourScript::ChangeEyeColour() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    for (platform::SceneObject* eye : r->InstantiatedEyeColours) {
        if (spriteRendererOf(eye)) {
            if (m_MainTexture) {
                // The material goes on before the map, since the map is set on whatever material
                // the piece then holds.
                if (materialtobeassigned != Default) giveMaterial(eye, materialtobeassigned);
                setGradientMap(eye, m_MainTexture);
            } else {
                giveMaterial(eye, materialtobeassigned);
            }
        }
        // Recorded per piece, so with an empty list the earlier number stands.
        r->SelectedEyeColour = ColourNumber;
    }
}

void ChangeEyeColourScript::ChangeToDefault() {
    ActiveItems* r = registryOf(ScriptHolder);
    // The template is reached through the chosen button's BTNHair; a missing link ends the call
    // with nothing changed, and SelectedEyeColour keeps its number either way.
    auto* button = r && r->CurrentSelectedEye ? r->CurrentSelectedEye->get<BTNHair>() : nullptr;
    platform::SceneObject* eyes = button ? button->attachedClothingItem : nullptr;
    if (!eyes) return;
    giveMaterial(eyes, Default);
    // Switched off and on, so whatever reads the template on enable sees the new material.
    eyes->setActive(false);
    eyes->setActive(true);
}

void ChangeEyeColourScript::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("ColourNumber", ColourNumber);
}

platform::InvokeResult ChangeEyeColourScript::invoke(std::string_view operation, std::string_view) {
    if (operation == "ChangeEyeColour")
        ChangeEyeColour();
    else if (operation == "ChangeToDefault")
        ChangeToDefault();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
