#include "colour/ChangeGradientMap.hpp"

#include "colour/Recolour.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void ChangeGradientMap::AssignMaterialToTheThreeObjects() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    // The wardrobe's hair buttons have no sprite of their own; their pictures share the hair material.
    for (platform::SceneObject* piece : r->hairsToColour) {
        setGradientMap(piece, m_MainTexture);
        r->SelectedColour = ColourNumber;
    }
}

void ChangeGradientMap::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("ColourNumber", ColourNumber);
}

platform::InvokeResult ChangeGradientMap::invoke(std::string_view operation, std::string_view) {
    if (operation != "AssignMaterialToTheThreeObjects") return platform::InvokeResult::UnknownOperation;
    AssignMaterialToTheThreeObjects();
    return platform::InvokeResult::Done;
}

}  // namespace game
