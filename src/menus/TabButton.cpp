/*
 * Passes clicks and pointer moves on to the tab's group, which decides the pictures and calls
 * setPicture() back to show them. start() subscribes the tab; until then the group's ResetTabs()
 * does not reach it.
 */
#include "menus/TabButton.hpp"

#include "menus/TabGroup.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"

namespace game {

// Looked up afresh at each call; null without a TabGroup, and the tab then ignores clicks and
// hovering.
TabGroup* TabButton::group() const { return tabGroup ? tabGroup->get<TabGroup>() : nullptr; }

void TabButton::start() {
    if (!background) background = object();
    if (TabGroup* g = group()) g->Subscribe(this);
}

void TabButton::setPicture(const platform::Sprite& sprite) {
    // Before its first frame the button's own image is its background.
    platform::SceneObject* shown = background ? background : object();
    // With no image on the background object the state simply is not drawn; selecting still works.
    if (auto* image = shown ? shown->get<platform::UiImage>() : nullptr) image->setSprite(sprite);
}

void TabButton::ClickThis() {
    if (TabGroup* g = group()) g->OnTabSelected(this);
}

void TabButton::onPointerEnter(const platform::PointerEvent&) {
    if (TabGroup* g = group()) g->OnTabEnter(this);
}

void TabButton::onPointerExit(const platform::PointerEvent&) {
    if (TabGroup* g = group()) g->ResetTabs();
}

void TabButton::references(platform::RefVisitor& v) {
    v.ref("tabGroup", tabGroup);
    v.ref("background", background);
}

platform::InvokeResult TabButton::invoke(std::string_view operation, std::string_view) {
    if (operation != "ClickThis") return platform::InvokeResult::UnknownOperation;
    ClickThis();
    return platform::InvokeResult::Done;
}

}  // namespace game
