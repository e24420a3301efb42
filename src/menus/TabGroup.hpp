#pragma once
// TabGroup: shows one of several content areas and marks the chosen tab. The areas are the direct
// children of PageArea, in order; a tab opens the area whose number is its own index among its
// siblings, so the tabs are the direct children of one parent in area order. Each tab's
// background shows the idle, hover or active picture. The registry's mainPanelSelectedTab follows
// the chosen tab; a group whose registry names a first tab opens it before its first frame.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class TabButton;

class TabGroup : public platform::BehaviourOf<TabGroup> {
   public:
    std::vector<TabButton*> tabButtons;
    platform::Sprite tabIdle, tabHover, tabActive;
    TabButton* selectedTab = nullptr;
    std::vector<platform::SceneObject*> objectsToSwap;
    platform::SceneObject *PageArea = nullptr, *ScriptHolder = nullptr;

    void awake() override;
    void start() override;

    void Subscribe(TabButton* button);
    void OnTabEnter(TabButton* button);
    void OnTabExit(TabButton* button);
    void OnTabSelected(TabButton* button);
    void ResetTabs();
    void GoToFirstTab();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
