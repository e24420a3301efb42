/*
 * Swaps the pictures of a group of tabs. A reset clears the whole group, then one tab is given its
 * selected picture; PageSwiper's MarkShownPage runs the two in that order.
 */
#include "menus/Shop_Tabs.hpp"

#include "menus/PageSwiper.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"

namespace game {

namespace {
void setPicture(platform::SceneObject* o, const platform::Sprite& sprite) {
    if (auto* image = o ? o->get<platform::UiImage>() : nullptr) image->setSprite(sprite);
}
}  // namespace

void Shop_Tabs::onEnable() {
    ResetTabImages();
    // The reset has just removed the highlight, so the strip must put it back after it.
    if (auto* swiper = Swiper ? Swiper->get<PageSwiper>() : nullptr) swiper->MarkShownPage();
}

void Shop_Tabs::ResetTabImages() {
    if (!TABGROUP) return;
    for (platform::SceneObject* tab : TABGROUP->children()) {
        if (auto* other = tab->get<Shop_Tabs>()) other->ThisisSelected = false;
        // The group's tabs all get this tab's DeselectedImage, not their own. Children without a
        // UiImage are passed over.
        setPicture(tab, DeselectedImage);
    }
}

void Shop_Tabs::ChangeToSelectedImage() { setPicture(object(), SelectedImage); }

void Shop_Tabs::references(platform::RefVisitor& v) {
    v.ref("TABGROUP", TABGROUP);
    v.ref("Swiper", Swiper);
    v.value("ThisisSelected", ThisisSelected);
}

platform::InvokeResult Shop_Tabs::invoke(std::string_view operation, std::string_view) {
    if (operation == "ResetTabImages")
        ResetTabImages();
    else if (operation == "ChangeToSelectedImage")
        ChangeToSelectedImage();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
