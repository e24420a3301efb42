/*
 * Answers a press on a palette tab by swapping pictures and reordering siblings. BringTabToTop()
 * handles the pictures and then leaves the final order of the four to CheckOrderOfTab(), which
 * works from the tab references each tab holds.
 */
#include "colour/Tab_ColourPalette.hpp"

#include <array>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"

namespace game {

namespace {

void showPicture(platform::SceneObject* o, const platform::Sprite& sprite) {
    if (auto* image = o ? o->get<platform::UiImage>() : nullptr) image->setSprite(sprite);
}

// Back to front; the last one is the pressed tab.
void stack(const std::array<platform::SceneObject*, 4>& order) {
    // Places are given out from 0 upwards, so a tab already placed stays put while the later ones
    // move; an unset tab is skipped.
    for (int i = 0; i < 4; ++i)
        if (order[i]) order[i]->setSiblingIndex(i);
}

}  // namespace

void Tab_ColourPalette::BringTabToTop() {
    platform::SceneObject* self = object();
    self->setSiblingIndex(3);
    if (platform::SceneObject* parent = self->parent())
        for (platform::SceneObject* tab : parent->children()) showPicture(tab, deselectedSprite);
    // Has to follow the loop, which gave this tab the deselected picture along with its siblings.
    showPicture(self, selectedSprite);
    CheckOrderOfTab();
}

void Tab_ColourPalette::CheckOrderOfTab() {
    // A tab that matches none of the four references leaves the order untouched.
    platform::SceneObject* self = object();
    if (self == SkinCol)
        stack({HairDyeCol, HairCol, EyeCol, SkinCol});
    else if (self == EyeCol)
        stack({HairDyeCol, HairCol, SkinCol, EyeCol});
    else if (self == HairCol)
        stack({HairDyeCol, SkinCol, EyeCol, HairCol});
    else if (self == HairDyeCol)
        stack({SkinCol, EyeCol, HairCol, HairDyeCol});
}

void Tab_ColourPalette::references(platform::RefVisitor& v) {
    v.ref("SkinCol", SkinCol);
    v.ref("EyeCol", EyeCol);
    v.ref("HairCol", HairCol);
    v.ref("HairDyeCol", HairDyeCol);
}

platform::InvokeResult Tab_ColourPalette::invoke(std::string_view operation, std::string_view) {
    if (operation == "BringTabToTop")
        BringTabToTop();
    else if (operation == "CheckOrderOfTab")
        CheckOrderOfTab();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
