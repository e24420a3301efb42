#pragma once
// Tutorial_PagesScript: the tutorial's pages, one shown at a time. Each page carries a
// PageNumberScript numbering it from 0; page 0 lays coach marks over the real interface, the
// others are cards over pageBG. Every opening starts again at page 0 with its arrows brought up to
// date; maxPage, the last page, never lies beyond the pages there are.
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace game {

class Tutorial_PagesScript : public platform::BehaviourOf<Tutorial_PagesScript> {
   public:
    std::vector<platform::SceneObject*> tutorialPages;
    platform::SceneObject* nextPageArrow = nullptr;
    platform::SceneObject* prevPageArrow = nullptr;
    platform::SceneObject* pageBG = nullptr;
    int currentPage = 0;
    int maxPage = 0;

    void onEnable() override;
    void OnNextPage();
    void OnPrevPage();
    void UpdateButtons();
    void updatePage();
    void Close();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void clampMaxPage();
};

}  // namespace game
