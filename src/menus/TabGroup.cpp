/*
 * Holds the one selected tab of a strip and shows the page area that matches it. Tabs subscribe
 * themselves and report clicks and hovering; selectedTab is exempt from every reset, so hovering
 * never wipes its active picture.
 */
#include "menus/TabGroup.hpp"

#include <algorithm>

#include "menus/TabButton.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void TabGroup::awake() {
    objectsToSwap.clear();
    if (PageArea) objectsToSwap = PageArea->children();
}

void TabGroup::start() {
    ResetTabs();
    // The first tab may not have subscribed yet; selecting it works all the same, as
    // OnTabSelected() uses the button it is given, not the list.
    if (!selectedTab) GoToFirstTab();
}

void TabGroup::Subscribe(TabButton* button) {
    if (button && std::find(tabButtons.begin(), tabButtons.end(), button) == tabButtons.end())
        tabButtons.push_back(button);
}

void TabGroup::ResetTabs() {
    for (TabButton* b : tabButtons)
        if (b != selectedTab) b->setPicture(tabIdle);
}

void TabGroup::OnTabEnter(TabButton* button) {
    ResetTabs();
    if (button && button != selectedTab) button->setPicture(tabHover);
}

void TabGroup::OnTabExit(TabButton*) { ResetTabs(); }

void TabGroup::OnTabSelected(TabButton* button) {
    if (!button) return;
    selectedTab = button;
    if (ActiveItems* r = registryOf(ScriptHolder)) r->mainPanelSelectedTab = button->object();
    // selectedTab has already moved on, so the tab selected before is no longer exempt and turns
    // idle here.
    ResetTabs();
    button->setPicture(tabActive);
    const int index = button->object()->siblingIndex();
    // Tab and area are paired by position: sibling index 2 shows area 2 and hides the others, and
    // an index past the last area hides them all.
    for (std::size_t k = 0; k < objectsToSwap.size(); ++k)
        if (objectsToSwap[k]) objectsToSwap[k]->setActive(static_cast<int>(k) == index);
}

void TabGroup::GoToFirstTab() {
    ActiveItems* r = registryOf(ScriptHolder);
    if (auto* first = r && r->mainPanelFirstTab ? r->mainPanelFirstTab->get<TabButton>() : nullptr)
        first->ClickThis();
}

void TabGroup::references(platform::RefVisitor& v) {
    v.ref("PageArea", PageArea);
    v.ref("ScriptHolder", ScriptHolder);
    v.refs("objectsToSwap", objectsToSwap);
}

platform::InvokeResult TabGroup::invoke(std::string_view operation, std::string_view) {
    if (operation == "ResetTabs")
        ResetTabs();
    else if (operation == "GoToFirstTab")
        GoToFirstTab();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
