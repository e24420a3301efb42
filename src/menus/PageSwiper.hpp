#pragma once
// PageSwiper: slides a strip of pages sideways one page width W at a time, by a swipe, by the
// arrows or by the page tabs, and keeps the arrows, SelectedPanel, CurrentPage and the page tabs'
// highlight together.
//
// The strip is this object: its RectTransform's anchored position, in canvas units, is where it
// stands; its parent is the window the pages show through, and W is that window's width in canvas
// units (pointer moves, in screen pixels, are divided by the canvas scale). The pages are the
// strip's children, placed side by side by its HorizontalLayout, each as large as the window.
// Page 1 shows with the strip at page1location; page k at page1location - (k - 1) W, and the strip
// never comes to rest past its first or last page. A swipe shorter than percentThreshold of W
// slides back; one slide runs at a time, and a new drag or slide stops the one before.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

class PageSwiper : public platform::BehaviourOf<PageSwiper> {
   public:
    platform::Vec3 panelLocation, page1location;
    float percentThreshold = 0.2f;
    float easing = 0.5f;
    int NoOfPanels = 1;
    platform::SceneObject* SelectedPanel = nullptr;
    platform::SceneObject *NextArrow = nullptr, *PrevArrow = nullptr;
    int CurrentPage = 1;
    platform::SceneObject *layoutGroup = nullptr, *widthofthePage = nullptr;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    bool wantsUiDrag() const override { return true; }
    void onBeginDrag(const platform::PointerEvent& e) override;
    void onDrag(const platform::PointerEvent& e) override;
    void onEndDrag(const platform::PointerEvent& e) override;

    void OnNextPage();
    void OnPrevPage();
    void OnTab(int page);
    void OnTab1() { OnTab(1); }
    void OnTab2() { OnTab(2); }
    void OnTab3() { OnTab(3); }
    void OnTab4() { OnTab(4); }
    void OnTab5() { OnTab(5); }
    void UpdateArrows();
    // Gives the page tab of the shown page its selected picture, the others their deselected one.
    void MarkShownPage();
    // The slide routine, from `start` to `end` over `seconds`, smoothstep-eased.
    platform::Routine SmoothMove(platform::Vec3 start, platform::Vec3 end, float seconds);

    // How far the strip moves for one page, in canvas units, as laid out now.
    float pageWidth() const;
    bool sliding() const;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Vec3 position() const;
    void setPosition(platform::Vec3 p);
    void slideTo(platform::Vec3 target);
    void fitPages();
    platform::SceneObject* pageNumbered(int number) const;
    void showPage(platform::SceneObject* page);
    platform::Routine LateStart();

    platform::RoutineHandle slide_;
    float dragStartX_ = 0;
    float fittedWidth_ = 0, fittedHeight_ = 0;
    bool dragging_ = false, moving_ = false;
};

}  // namespace game
