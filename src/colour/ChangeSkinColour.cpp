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
        r->SelectedSkinColour = ColourNumber;
    }
}

void ChangeSkinColour::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.value("ColourNumber", ColourNumber);
}

bool ChangeSkinColour::invoke(std::string_view operation, std::string_view) {
    if (operation != "ChangeToSkinColour") return false;
    ChangeToSkinColour();
    return true;
}

}  // namespace game
