/*
 * Recolours skin in two steps per piece, the button's shared material first and its gradient map
 * second, because the map is written to whichever material the sprite refers to by then.
 */
#include "colour/ChangeSkinColour.hpp"

#include "colour/Recolour.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void ChangeSkinColour::ChangeToSkinColour() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    for (platform::SceneObject* skin : r->skinToColour) {
        giveMaterial(skin, materialtobeassigned);
        setGradientMap(skin, m_MainTexture);
        // Recorded inside the loop, so an empty skinToColour leaves the earlier number standing.
        r->SelectedSkinColour = ColourNumber;
    }
}

void ChangeSkinColour::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("ColourNumber", ColourNumber);
}

platform::InvokeResult ChangeSkinColour::invoke(std::string_view operation, std::string_view) {
    if (operation != "ChangeToSkinColour") return platform::InvokeResult::UnknownOperation;
    ChangeToSkinColour();
    return platform::InvokeResult::Done;
}

}  // namespace game
