/*
 * Moves a strip of pages inside a window and keeps the page number, arrows and tabs in step with
 * it. panelLocation is where the strip should rest, while the strip's own position may lag behind
 * it during a slide or drag. Swipes, arrows and tabs change CurrentPage and panelLocation first,
 * then slideTo starts the one running slide, showPage records the page and marks its tab, and
 * UpdateArrows sets the arrows. start reads page 1's place, from which fitPages works out the
 * others whenever the window's size changes.
 */
#include "menus/PageSwiper.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/PageNumberScript.hpp"
#include "menus/Shop_Tabs.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayout.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

namespace {

using platform::RectTransform;
using platform::SceneObject;
using platform::Vec3;

// Null in, null out, and null too when the object has no RectTransform, so callers need one check.
RectTransform* rectOf(const SceneObject* o) { return o ? o->get<RectTransform>() : nullptr; }

// The arrow's button takes taps and its attention pulse plays only while it can act.
void setArrow(SceneObject* arrow, bool on) {
    if (!arrow) return;
    if (auto* button = arrow->get<platform::Button>()) button->setInteractable(on);
    // The parameter is looked up first because an arrow's animator may have no pulse.
    if (auto* a = arrow->get<platform::Animator>(); a && a->hasParameter("Attention"))
        a->setBool("Attention", on);
}

// Screen pixels per canvas unit. Without a canvas or a positive factor it is 1, so callers can
// divide by it.
float scaleOf(const RectTransform* r) {
    const platform::Canvas* c = r ? r->canvas() : nullptr;
    return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}

}  // namespace

Vec3 PageSwiper::position() const {
    const RectTransform* r = rectOf(object());
    return r ? Vec3{r->anchoredPosition().x, r->anchoredPosition().y, 0} : Vec3{};
}

void PageSwiper::setPosition(Vec3 p) {
    if (RectTransform* r = rectOf(object())) r->setAnchoredPosition({p.x, p.y});
}

// Without a window the width is 0: onEndDrag then skips its division, and a page step moves the
// strip nowhere.
float PageSwiper::pageWidth() const {
    const RectTransform* window = rectOf(object()->parent());
    return window ? window->canvasRect().w : 0.0f;
}

// moving_ is cleared by SmoothMove at its end and by whatever cuts a slide short, so a leftover
// handle alone does not count as a slide.
bool PageSwiper::sliding() const { return moving_ && slide_ && !slide_.done(); }

// Every page is as large as the window, so one page's move is exactly the window's width; the
// layout's spacing then makes up whatever the page's own width lacks.
void PageSwiper::fitPages() {
    const RectTransform* window = rectOf(object()->parent());
    if (!window) return;
    const platform::Rect r = window->canvasRect();
    fittedWidth_ = r.w, fittedHeight_ = r.h;
    for (SceneObject* page : object()->children())
        if (RectTransform* p = rectOf(page)) p->setSizeDelta({r.w, r.h});
    // With a window 800 wide and a widthofthePage of 780 the spacing is 20, so neighbouring pages
    // still start 800 apart. With no widthofthePage the spacing is 0.
    const RectTransform* one = rectOf(widthofthePage);
    auto* layout = layoutGroup ? layoutGroup->get<platform::HorizontalLayout>() : nullptr;
    if (layout) layout->setSpacing(r.w - (one ? one->sizeDelta().x : r.w));
    // A drag in progress owns the strip's position, so only the page sizes and spacing change
    // under it.
    if (dragging_) return;
    // With page 1 at 0 and a width of 800, page 3 rests at 0 - 2 * 800 = -1600.
    panelLocation.x = page1location.x - static_cast<float>(CurrentPage - 1) * r.w;
    if (!sliding()) setPosition(panelLocation);
}

void PageSwiper::start() {
    // Must come before fitPages, which computes the resting place from page1location.
    page1location = panelLocation = position();
    CurrentPage = 1;
    fitPages();
    const RectTransform* one = rectOf(widthofthePage);
    platform::Log::info("ScreenWidth " + std::to_string(fittedWidth_));
    platform::Log::info("widthofthePage.rect.width " + std::to_string(one ? one->canvasRect().w : 0.0f));
    if (!SelectedPanel) SelectedPanel = pageNumbered(1);
    UpdateArrows();
    startRoutine(LateStart());
}

// Fits the pages again one frame later. SelectedPanel is passed to itself, so showPage sees no
// move: it leaves the input selection alone and just marks the tab.
platform::Routine PageSwiper::LateStart() {
    co_await platform::nextFrame();
    fitPages();
    showPage(SelectedPanel);
}

// An area that shows again may have been laid out for another window size while it was off; its
// pages are fitted at once, so a tap right after the tab switch finds the buttons where they show.
void PageSwiper::onEnable() {
    fitPages();
    MarkShownPage();
}

// A strip switched off mid-slide would stay between two pages: it goes to where it was heading.
void PageSwiper::onDisable() {
    if (std::exchange(moving_, false)) setPosition(panelLocation);
    slide_ = {};
}

// A resized window changes W: the pages follow it, and the strip stands on its page again.
void PageSwiper::update() {
    const RectTransform* window = rectOf(object()->parent());
    if (!window || !window->laidOut()) return;
    const platform::Rect r = window->lastLayoutRect();
    const float s = scaleOf(window);
    // The layout rectangle is in pixels: 1600 at scale 2 is 800 canvas units. The half unit of
    // slack keeps rounding from refitting the pages each frame.
    if (std::abs(r.w / s - fittedWidth_) > 0.5f || std::abs(r.h / s - fittedHeight_) > 0.5f) fitPages();
}

// Takes the strip over wherever a running slide has brought it. panelLocation keeps the resting
// place, from which onEndDrag picks its target.
void PageSwiper::onBeginDrag(const platform::PointerEvent&) {
    if (sliding()) stopRoutine(slide_);
    slide_ = {};
    moving_ = false;
    dragging_ = true;
    dragStartX_ = position().x;
}

void PageSwiper::onDrag(const platform::PointerEvent& e) {
    if (!dragging_) return;
    // Positive when the pointer has gone left: pressed at 900 and now at 500 with scale 2 gives
    // 200 units, and the strip stands 200 left of where the drag began.
    const float moved = (e.press.x - e.screen.x) / scaleOf(rectOf(object()));
    setPosition({dragStartX_ - moved, panelLocation.y, panelLocation.z});
}

void PageSwiper::onEndDrag(const platform::PointerEvent& e) {
    // An end without a begin is ignored.
    if (!std::exchange(dragging_, false)) return;
    const float w = pageWidth();
    // The swipe as a signed share of a page: 200 units of 800 is 0.25, which passes a threshold of
    // 0.2 and turns to the next page.
    const float p = w > 0 ? (e.press.x - e.screen.x) / scaleOf(rectOf(object())) / w : 0.0f;
    Vec3 target = panelLocation;
    if (std::abs(p) >= percentThreshold) {
        if (p > 0 && CurrentPage < NoOfPanels) {
            target.x -= w;
            ++CurrentPage;
        } else if (p < 0 && CurrentPage > 1) {
            target.x += w;
            --CurrentPage;
        }
    }
    // The resting place of the last page. It cannot lie right of page 1's, because the page count
    // is floored and the width is not negative, so the clamp's bounds stay in order.
    const float last = page1location.x - static_cast<float>(std::max(NoOfPanels - 1, 0)) * w;
    target.x = std::clamp(target.x, last, page1location.x);
    panelLocation = target;
    slideTo(target);
    if (SceneObject* page = pageNumbered(CurrentPage)) showPage(page);
    UpdateArrows();
}

void PageSwiper::slideTo(Vec3 target) {
    if (sliding()) stopRoutine(slide_);
    slide_ = {};
    moving_ = false;
    if (isActiveAndEnabled()) {
        // Raised before the routine starts, so that a slide finishing in its first step can lower
        // it and not have that overwritten.
        moving_ = true;
        slide_ = startRoutine(SmoothMove(position(), target, easing));
    } else {
        // While inactive or disabled the strip jumps to the target and no routine is started.
        setPosition(target);
    }
}

platform::Routine PageSwiper::SmoothMove(Vec3 start, Vec3 end, float seconds) {
    float t = 0;
    while (true) {
        const float dt = engine() ? engine()->deltaTime() : 0.0f;
        // Time as a share of the whole slide: a frame of 0.05 s in a slide of 0.5 s adds 0.1. With
        // no duration t is 2, so the first step lands on the end and finishes.
        t = seconds > 0 ? t + dt / seconds : 2.0f;
        const float k = std::clamp(t, 0.0f, 1.0f);
        // Starts and ends gently: k = 0.25 gives about 0.16, k = 0.5 gives 0.5, and k = 1 gives 1.
        const float s = k * k * (3 - 2 * k);
        setPosition({start.x + (end.x - start.x) * s, start.y + (end.y - start.y) * s, 0});
        if (t > 1) {
            moving_ = false;
            co_return;
        }
        co_await platform::nextFrame();
    }
}

// Goes by PageNumber, not by child order, among the siblings of SelectedPanel, or this object's
// children when that has no parent. The first match wins; null means there is no such page.
SceneObject* PageSwiper::pageNumbered(int number) const {
    const SceneObject* strip = SelectedPanel && SelectedPanel->parent() ? SelectedPanel->parent() : object();
    for (SceneObject* page : strip->children())
        if (auto* n = page->get<PageNumberScript>(); n && n->PageNumber == number) return page;
    return nullptr;
}

void PageSwiper::showPage(SceneObject* page) {
    if (!page) return;
    // Staying on the page keeps the selection: a tap on a garment's button has just given it to
    // the colour bubble, which closes when it loses it.
    const bool moved = page != SelectedPanel;
    SelectedPanel = page;
    auto* number = page->get<PageNumberScript>();
    SceneObject* tab = number ? number->attachedTab : nullptr;
    auto* input = engine() ? engine()->service<platform::Input>() : nullptr;
    if (moved && tab && input && tab->activeInHierarchy()) input->setSelected(tab);
    MarkShownPage();
}

void PageSwiper::MarkShownPage() {
    auto* number = SelectedPanel ? SelectedPanel->get<PageNumberScript>() : nullptr;
    auto* tab = number && number->attachedTab ? number->attachedTab->get<Shop_Tabs>() : nullptr;
    if (!tab) return;
    // The reset must come first: it gives the deselected picture to the whole tab group and would
    // wipe the highlight.
    tab->ResetTabImages();
    tab->ChangeToSelectedImage();
}

void PageSwiper::OnNextPage() {
    SceneObject* page = CurrentPage < NoOfPanels ? pageNumbered(CurrentPage + 1) : nullptr;
    // Checked before anything moves, so a missing page leaves the number and the strip as they
    // were.
    if (!page) return;
    ++CurrentPage;
    // Steps from the resting place, not from where the strip is now, so two quick taps from page 1
    // at width 800 head for -1600 even if the first slide is unfinished.
    panelLocation.x -= pageWidth();
    slideTo(panelLocation);
    showPage(page);
    UpdateArrows();
}

void PageSwiper::OnPrevPage() {
    if (SceneObject* page = CurrentPage > 1 ? pageNumbered(CurrentPage - 1) : nullptr) {
        --CurrentPage;
        panelLocation.x += pageWidth();
        slideTo(panelLocation);
        showPage(page);
    }
    UpdateArrows();
}

void PageSwiper::OnTab(int page) {
    if (CurrentPage < 1 || CurrentPage > 5) return;
    // Goes page by page, each step replacing the slide before it, so from page 1 to 4 the strip
    // ends up heading straight for page 4. A step that changes nothing ends the loop: asking for
    // page 5 of 3 stops at 3.
    while (CurrentPage < page) {
        const int before = CurrentPage;
        OnNextPage();
        if (CurrentPage == before) break;
    }
    while (CurrentPage > page) {
        const int before = CurrentPage;
        OnPrevPage();
        if (CurrentPage == before) break;
    }
}

void PageSwiper::UpdateArrows() {
    // The upper bound is at least 1, so the range stays valid with no pages; then CurrentPage is 1
    // and both arrows are off.
    CurrentPage = std::clamp(CurrentPage, 1, std::max(NoOfPanels, 1));
    setArrow(NextArrow, CurrentPage < NoOfPanels);
    setArrow(PrevArrow, CurrentPage > 1);
}

void PageSwiper::references(platform::RefVisitor& v) {
    v.ref("SelectedPanel", SelectedPanel);
    v.ref("NextArrow", NextArrow);
    v.ref("PrevArrow", PrevArrow);
    v.ref("layoutGroup", layoutGroup);
    v.ref("widthofthePage", widthofthePage);
    v.value("percentThreshold", percentThreshold);
    v.value("easing", easing);
    v.value("NoOfPanels", NoOfPanels);
    v.value("CurrentPage", CurrentPage);
    v.value("panelLocationX", panelLocation.x);
    v.value("page1locationX", page1location.x);
}

// The tab number is the sixth character: "OnTab3" calls OnTab(3), while "OnTab6" and "OnTab12" are
// unknown operations.
platform::InvokeResult PageSwiper::invoke(std::string_view operation, std::string_view) {
    if (operation == "OnNextPage")
        OnNextPage();
    else if (operation == "OnPrevPage")
        OnPrevPage();
    else if (operation.starts_with("OnTab") && operation.size() == 6 && operation[5] >= '1' &&
             operation[5] <= '5')
        OnTab(operation[5] - '0');
    else if (operation == "UpdateArrows")
        UpdateArrows();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
