#include "colour/ChangeGradientMap.hpp"

#include "colour/Recolour.hpp"
#include "menus/TabButton.hpp"
#include "menus/TabGroup.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

namespace {

// A hair page on show is switched off and on again, so its buttons are drawn anew in the colour.
void refreshHairPage(const ActiveItems& r) {
    platform::SceneObject* tab = r.mainPanelSelectedTab;
    if (!tab ||
        (tab != r.mainPanelTabhair && tab != r.mainPanelTabhairBack && tab != r.mainPanelTabhairExtra))
        return;
    auto* button = tab->get<TabButton>();
    auto* group = button && button->tabGroup ? button->tabGroup->get<TabGroup>() : nullptr;
    if (!group) return;
    const int index = tab->siblingIndex();
    for (std::size_t k = 0; k < group->objectsToSwap.size(); ++k) {
        platform::SceneObject* area = group->objectsToSwap[k];
        if (!area) continue;
        area->setActive(false);
        if (static_cast<int>(k) == index) area->setActive(true);
    }
}

}  // namespace

void ChangeGradientMap::AssignMaterialToTheThreeObjects() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (!r) return;
    // The wardrobe's hair buttons have no sprite of their own; their pictures share the hair material.
    for (platform::SceneObject* piece : r->hairsToColour) {
        setGradientMap(piece, m_MainTexture);
        r->SelectedColour = ColourNumber;
    }
    refreshHairPage(*r);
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
