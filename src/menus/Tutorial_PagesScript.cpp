/*
 * Steps through numbered pages by turning on those whose PageNumber equals currentPage and turning
 * off the rest. Each enable goes back to page 0; OnNextPage() and OnPrevPage() then move one step
 * within 0 to maxPage and bring the arrows into line. The numbers decide what is shown, so
 * tutorialPages may be in any order.
 */
#include "menus/Tutorial_PagesScript.hpp"

#include <algorithm>

#include "menus/PageNumberScript.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

namespace {

int pageNumberOf(const platform::SceneObject* page) {
    const auto* number = page ? page->get<PageNumberScript>() : nullptr;
    // -1 marks a page without a number; currentPage starts at 0 and is not stepped below it, so
    // such a page stays hidden.
    return number ? number->PageNumber : -1;
}

}  // namespace

void Tutorial_PagesScript::clampMaxPage() {
    // Starting at 0 keeps the clamp's range valid when no page has a number. With pages 0 to 3, a
    // maxPage of 5 becomes 3, while a maxPage of 2 stays and ends the tour early.
    int last = 0;
    for (const platform::SceneObject* page : tutorialPages) last = std::max(last, pageNumberOf(page));
    maxPage = std::clamp(maxPage, 0, last);
}

void Tutorial_PagesScript::onEnable() {
    clampMaxPage();
    currentPage = 0;
    updatePage();
    UpdateButtons();
}

void Tutorial_PagesScript::updatePage() {
    for (platform::SceneObject* page : tutorialPages)
        if (page) page->setActive(pageNumberOf(page) == currentPage);
    if (pageBG) pageBG->setActive(currentPage != 0);
}

void Tutorial_PagesScript::UpdateButtons() {
    if (nextPageArrow) nextPageArrow->setActive(currentPage != maxPage);
    if (prevPageArrow) prevPageArrow->setActive(currentPage != 0);
}

void Tutorial_PagesScript::OnNextPage() {
    clampMaxPage();
    if (currentPage < maxPage) {
        ++currentPage;
        updatePage();
    }
    UpdateButtons();
}

void Tutorial_PagesScript::OnPrevPage() {
    if (currentPage > 0) {
        --currentPage;
        updatePage();
    }
    UpdateButtons();
}

void Tutorial_PagesScript::Close() { object()->setActive(false); }

void Tutorial_PagesScript::references(platform::RefVisitor& v) {
    v.refs("tutorialPages", tutorialPages);
    v.ref("nextPageArrow", nextPageArrow);
    v.ref("prevPageArrow", prevPageArrow);
    v.ref("pageBG", pageBG);
    v.value("currentPage", currentPage);
    v.value("maxPage", maxPage);
}

platform::InvokeResult Tutorial_PagesScript::invoke(std::string_view operation, std::string_view) {
    if (operation == "OnNextPage")
        OnNextPage();
    else if (operation == "OnPrevPage")
        OnPrevPage();
    else if (operation == "Close")
        Close();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
