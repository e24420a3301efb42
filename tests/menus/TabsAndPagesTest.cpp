// The wardrobe's tab group and its page strips: which area shows, which tab and page tab are
// marked, and where a swipe, an arrow or a page tab leaves the strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colour/ChangeGradientMap.hpp"
#include "menus/PageNumberScript.hpp"
#include "menus/PageSwiper.hpp"
#include "menus/Shop_Tabs.hpp"
#include "menus/TabButton.hpp"
#include "menus/TabGroup.hpp"
#include "platform/ui/RectClip.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::PageSwiper;

namespace {

// The tests compare sprites by name alone, through pictureOf(), so the 2 by 2 image serves only to
// give the sprite something to hold. Two pictures that must be told apart need different names.
platform::Sprite picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(2, 2);
    return {image, {1, 1}, 100, name};
}

// Counts how often its object was switched on and off.
class Switches : public platform::BehaviourOf<Switches> {
   public:
    // The counts run from the moment the behaviour is added, so a test takes the difference around
    // the step it checks.
    int enabled = 0, disabled = 0;
    void onEnable() override { ++enabled; }
    void onDisable() override { ++disabled; }
};

// Builds three tabs with one area each, and puts the page strip, its arrows and its page tabs in
// the first area. The raw pointers are borrowed from the scene and stay null until build() has
// run, so a test calls start() before it touches them.
struct WardrobeMenus : StageFixture {
    SceneObject *tabs = nullptr, *areas = nullptr, *window = nullptr, *strip = nullptr, *dots = nullptr;
    SceneObject *next = nullptr, *prev = nullptr;
    game::TabGroup* group = nullptr;
    std::vector<game::TabButton*> tabButtons;
    std::vector<SceneObject*> pages, items;
    // One count per page, page k at index k - 1. There are five whatever pageCount is, so a test
    // may lower pageCount but needs more entries here to raise it above five.
    std::vector<int> clicks = std::vector<int>(5, 0);
    PageSwiper* swiper = nullptr;
    // build() reads this when start() opens the scene, so a test that wants another count sets it
    // before start().
    int pageCount = 5;

    void SetUp() override {
        StageFixture::SetUp();
        // Building is only registered here and runs later, which leaves a test room to change
        // pageCount first.
        beforeLoad = [this] { build(); };
    }
    void start() {
        open();
        frames(2);  // the strip's late start
    }

    // The anchors are fractions of the parent and `size` is added to the span between them. With
    // {0, 1}, {1, 1} and {0, 100} the result is a bar as wide as the parent and 100 high; with no
    // size the object fills its anchors exactly.
    SceneObject* rect(const std::string& name, SceneObject* parent, Vec2 min, Vec2 max, Vec2 size = {}) {
        SceneObject* o = scene->create(name, parent);
        auto* r = o->add<platform::RectTransform>();
        r->setAnchors(min, max);
        r->setSizeDelta(size);
        return o;
    }

    void build() {
        tabs = rect("Tabs", canvas, {0, 1}, {1, 1}, {0, 100});
        areas = rect("Areas", canvas, {0, 0}, {1, 0.5f});
        group = tabs->add<game::TabGroup>();
        group->PageArea = areas;
        group->ScriptHolder = holder;
        group->tabIdle = picture("idle");
        group->tabHover = picture("hover");
        group->tabActive = picture("active");
        for (int i = 0; i < 3; ++i) {
            SceneObject* tab = rect("Tab" + std::to_string(i), tabs, {0, 0}, {0, 0}, {100, 100});
            // The tabs stand at x = 100, 300 and 500 and are 100 wide, which leaves a gap of 100
            // between neighbours, so a pointer at the centre of one is never over another.
            tab->get<platform::RectTransform>()->setAnchoredPosition({100.0f + 200.0f * float(i), 50});
            tab->add<platform::UiImage>()->setSprite(group->tabIdle);
            auto* b = tab->add<game::TabButton>();
            b->tabGroup = tabs;
            tabButtons.push_back(b);
            // Tabs and areas are paired by their place among their parents' children, so area i
            // has to be created in the same round as tab i.
            rect("Area" + std::to_string(i), areas, {0, 0}, {1, 1});
        }
        // The tab that must be chosen once the menus have started; the tests expect its area and
        // its active picture without a tap.
        registry->mainPanelFirstTab = tabButtons[0]->object();
        // The strip goes into the first tab's area, so it shows from the start and is switched off
        // whenever another tab is chosen. The last tests rely on that.
        buildStrip(areas->child(0));
    }

    // The strip lies inside the clipping window and slides there. The page tabs and arrows are
    // children of the area instead, so they neither slide with the pages nor get clipped.
    void buildStrip(SceneObject* area) {
        window = rect("Window", area, {0, 0}, {1, 1});
        window->add<platform::RectClip>();
        strip = rect("Strip", window, {0, 0}, {1, 1});
        strip->add<platform::HorizontalLayout>();
        dots = rect("Dots", area, {0.5f, 0}, {0.5f, 0}, {500, 60});
        dots->add<platform::HorizontalLayout>()->setSpacing(10);
        swiper = strip->add<PageSwiper>();
        swiper->NoOfPanels = pageCount;
        swiper->layoutGroup = strip;
        next = rect("NextArrow", area, {1, 0.5f}, {1, 0.5f}, {80, 80});
        prev = rect("PrevArrow", area, {0, 0.5f}, {0, 0.5f}, {80, 80});
        for (SceneObject* arrow : {next, prev}) {
            arrow->add<platform::UiImage>();
            arrow->add<platform::Button>();
            arrow->add<platform::Animator>()->addBool("Attention");
        }
        // A tapped arrow runs the same method that other tests call directly, so both routes check
        // one piece of code.
        next->get<platform::Button>()->onClick.addListener([this] { swiper->OnNextPage(); });
        prev->get<platform::Button>()->onClick.addListener([this] { swiper->OnPrevPage(); });
        swiper->NextArrow = next, swiper->PrevArrow = prev;
        // Pages count from 1, as CurrentPage and OnTab() do, while the vectors count from 0: page
        // k is pages[k - 1] and its button is items[k - 1].
        for (int k = 1; k <= pageCount; ++k) {
            SceneObject* page = rect("Page" + std::to_string(k), strip, {0, 1}, {0, 1}, {1080, 960});
            auto* number = page->add<game::PageNumberScript>();
            number->PageNumber = k;
            SceneObject* item =
                rect("Item" + std::to_string(k), page, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
            item->add<platform::UiImage>();
            // k is captured by value because the listener runs long after the loop has ended.
            item->add<platform::Button>()->onClick.addListener([this, k] { ++clicks[std::size_t(k - 1)]; });
            SceneObject* dot = rect("Dot" + std::to_string(k), dots, {0, 0}, {0, 0}, {60, 60});
            dot->add<platform::UiImage>();
            dot->add<platform::Button>()->onClick.addListener([this, k] { swiper->OnTab(k); });
            auto* shop = dot->add<game::Shop_Tabs>();
            shop->TABGROUP = dots;
            shop->Swiper = strip;
            shop->SelectedImage = picture("dot on");
            shop->DeselectedImage = picture("dot off");
            // Ties the page to its page tab, so the mark can follow a page reached by a swipe and
            // not just one reached by a tap on the tab.
            number->attachedTab = dot;
            pages.push_back(page);
            items.push_back(item);
        }
        // Both need the first page to exist, so they are set after the loop. The strip starts with
        // page 1 selected.
        swiper->widthofthePage = pages[0];
        swiper->SelectedPanel = pages[0];
    }

    // Canvas units, 0 on page 1 and falling by one page width per page: -1080 on page 2, -2160 on
    // page 3.
    float stripX() const { return strip->get<platform::RectTransform>()->anchoredPosition().x; }
    static std::string pictureOf(SceneObject* o) { return o->get<platform::UiImage>()->sprite().name; }
    std::vector<std::string> tabPictures() const {
        std::vector<std::string> out;
        for (auto* b : tabButtons) out.push_back(pictureOf(b->object()));
        return out;
    }
    std::vector<std::string> dotPictures() const {
        std::vector<std::string> out;
        // Every picture but "dot on" reads as off, including that of a page tab that was never
        // given one.
        for (SceneObject* d : dots->children()) out.push_back(pictureOf(d) == "dot on" ? "on" : "off");
        return out;
    }
    static bool live(SceneObject* arrow) { return arrow->get<platform::Button>()->isInteractable(); }
    // A drag over the strip from the middle of the screen, `dx` frame pixels sideways.
    void swipe(float dx, int pointer = platform::Input::kMouse) {
        // The drag starts on the current page's button, so a drag mistaken for a tap would show up
        // in clicks. The page has to be at rest and in view, so call settle() before this.
        const Vec2 from = centre(items[std::size_t(swiper->CurrentPage - 1)]);
        input.pointerDown(pointer, from);
        frames(1);
        // Four equal steps with a frame after each, so the drag is seen as movement over time: a
        // dx of -200 passes -50, -100 and -150 before it reaches -200.
        for (int i = 1; i <= 4; ++i) {
            input.pointerMove(pointer, {from.x + dx * float(i) / 4, from.y});
            frames(1);
        }
        input.pointerUp(pointer, {from.x + dx, from.y});
        frames(1);
    }
    void settle() { frames(40); }
    // `on` counts from 1 and must lie between 1 and pageCount: 2 of five pages gives off, on, off,
    // off, off.
    std::vector<std::string> expectedDots(int on) const {
        std::vector<std::string> out(std::size_t(pageCount), "off");
        out[std::size_t(on - 1)] = "on";
        return out;
    }
};

}  // namespace

TEST_F(WardrobeMenus, TheFirstTabOpensAtStartAndTabsSwitchAreasByTheirPlace) {
    start();
    EXPECT_EQ(registry->mainPanelSelectedTab, tabButtons[0]->object());
    // The fixture never fills objectsToSwap, so this shows that the group collected the areas
    // itself and kept their order.
    EXPECT_EQ(group->objectsToSwap, areas->children());
    struct Case {
        int tab;
        std::vector<bool> shown;
        std::vector<std::string> pictures;
    };
    // The first tab is already chosen at the start, so it comes last here; as the first case it
    // would pass even if taps did nothing.
    const Case cases[] = {
        {2, {false, false, true}, {"idle", "idle", "active"}},
        {1, {false, true, false}, {"idle", "active", "idle"}},
        {0, {true, false, false}, {"active", "idle", "idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        tapOn(tabButtons[std::size_t(c.tab)]->object());
        std::vector<bool> shown;
        for (SceneObject* a : areas->children()) shown.push_back(a->activeSelf());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(tabPictures(), c.pictures);
        EXPECT_EQ(registry->mainPanelSelectedTab, tabButtons[std::size_t(c.tab)]->object());
    }
}

TEST_F(WardrobeMenus, HoveringMarksATabUntilThePointerLeavesAndTheChosenTabKeepsItsPicture) {
    start();
    struct Case {
        const char* name;
        int hovered;  // -1: off the tabs
        std::vector<std::string> pictures;
    };
    // The cases build on each other, since the pointer stays where the last one left it. The
    // second also checks that the tab just left goes back to idle.
    const Case cases[] = {
        {"hover a tab not chosen", 1, {"active", "hover", "idle"}},
        {"move to another", 2, {"active", "idle", "hover"}},
        {"hover the chosen tab", 0, {"active", "idle", "idle"}},
        {"leave the tabs", -1, {"active", "idle", "idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.pointerMove(
            platform::Input::kMouse,
            c.hovered < 0 ? Vec2{5, 400} : centre(tabButtons[std::size_t(c.hovered)]->object()));
        frames(1);
        EXPECT_EQ(tabPictures(), c.pictures);
    }
}

TEST_F(WardrobeMenus, SwipesMoveOnePageAtMostAndShortOnesSpringBackWithoutAClick) {
    start();
    const float w = swiper->pageWidth();
    ASSERT_FLOAT_EQ(w, 1080) << "W is the window's width in canvas units, not 540 screen pixels";
    struct Case {
        const char* name;
        int from;
        float dx;  // frame pixels; the canvas shows at half size
        int page;
    };
    // The canvas shows at half size, so -80 pixels are 160 canvas units, about 15% of a page, and
    // -200 are 400, about 37%. The limit between springing back and turning the page lies between
    // them. Each case sets its own start page, so their order is free.
    const Case cases[] = {
        {"a short drag springs back", 1, -80, 1},
        {"a swipe left shows the next page", 1, -200, 2},
        {"a swipe right on the first page stays", 1, 200, 1},
        {"a swipe right goes back", 3, 200, 2},
        {"a long swipe still moves one page", 2, -500, 3},
        {"a swipe left on the last page stays", 5, -200, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swiper->OnTab(c.from);
        settle();
        clicks.assign(5, 0);
        swipe(c.dx);
        settle();
        EXPECT_EQ(swiper->CurrentPage, c.page);
        EXPECT_FLOAT_EQ(stripX(), -w * float(c.page - 1));
        EXPECT_EQ(swiper->SelectedPanel, pages[std::size_t(c.page - 1)]);
        EXPECT_EQ(dotPictures(), expectedDots(c.page)) << "the page tabs follow a swipe";
        EXPECT_EQ(live(next), c.page < 5);
        EXPECT_EQ(live(prev), c.page > 1);
        EXPECT_EQ(clicks, std::vector<int>(5, 0)) << "a drag never clicks the item under it";
    }
}

TEST_F(WardrobeMenus, ArrowsStopAtBothEndsAndPageTabsJumpThere) {
    start();
    struct Case {
        const char* name;
        int from;
        std::function<void(PageSwiper&)> act;
        int page;
    };
    // The methods are called directly because an arrow is not interactable at its end of the
    // strip. That way the methods' own limits are tested, not just the state of the buttons.
    const Case cases[] = {
        {"next from the first page", 1, [](PageSwiper& s) { s.OnNextPage(); }, 2},
        {"next on the last page stays", 5, [](PageSwiper& s) { s.OnNextPage(); }, 5},
        {"previous on the first page stays", 1, [](PageSwiper& s) { s.OnPrevPage(); }, 1},
        {"previous from the last page", 5, [](PageSwiper& s) { s.OnPrevPage(); }, 4},
        {"the third page tab from the fifth page", 5, [](PageSwiper& s) { s.OnTab3(); }, 3},
        {"the third page tab on the third page", 3, [](PageSwiper& s) { s.OnTab3(); }, 3},
        {"the fifth page tab from the first", 1, [](PageSwiper& s) { s.OnTab5(); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swiper->OnTab(c.from);
        settle();
        c.act(*swiper);
        settle();
        EXPECT_EQ(swiper->CurrentPage, c.page);
        EXPECT_FLOAT_EQ(stripX(), -1080.0f * float(c.page - 1));
        EXPECT_EQ(dotPictures(), expectedDots(c.page));
        EXPECT_EQ(live(next), c.page < 5);
        EXPECT_EQ(live(prev), c.page > 1);
    }
}

TEST_F(WardrobeMenus, TappedArrowsAndPageTabsMoveTheStripAndTheShownPageTakesTaps) {
    start();
    tapOn(next);
    settle();
    // Child 3 is the fourth page tab, so the strip goes from page 2, where the arrow left it,
    // straight to page 4.
    tapOn(dots->child(3));
    settle();
    EXPECT_EQ(swiper->CurrentPage, 4);
    tapOn(items[3]);
    EXPECT_EQ(clicks[3], 1) << "the page in view takes taps";
    EXPECT_TRUE(reachable(items[3]));
    EXPECT_FALSE(reachable(items[0])) << "pages out of the window take none";
}

TEST_F(WardrobeMenus, OneSlideRunsAtATimeAndADragStopsIt) {
    start();
    swiper->OnNextPage();
    // Three frames are far fewer than settle() waits, so the first slide is still under way at the
    // second call.
    frames(3);
    swiper->OnNextPage();  // the second slide starts where the first one stands
    std::vector<float> xs{stripX()};
    for (int i = 0; i < 40; ++i) {
        frames(1);
        xs.push_back(stripX());
    }
    // A restart from page 1 or two slides pulling against each other would make x rise in some
    // frame. Equal values are allowed because the strip rests once it has arrived.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(xs.back(), -2160.0f);
    swiper->OnPrevPage();
    frames(5);
    // The window stands still while the items move with the slide, so its centre is a steady place
    // to press.
    const Vec2 at = centre(window);
    input.pointerDown(0, at);
    frames(1);
    input.pointerMove(0, {at.x - 30, at.y});
    frames(1);
    const float held = stripX();
    frames(10);
    EXPECT_FLOAT_EQ(stripX(), held) << "the slide stopped when the drag began";
    input.pointerUp(0, {at.x - 30, at.y});
    // The drag of 30 pixels is too short to turn a page, so the strip settles on page 2, which
    // OnPrevPage() had already made current.
    settle();
    EXPECT_EQ(swiper->CurrentPage, 2);
    EXPECT_FLOAT_EQ(stripX(), -1080.0f);
}

TEST_F(WardrobeMenus, AOnePageStripHasNoLiveArrow) {
    pageCount = 1;
    start();
    EXPECT_FALSE(live(next));
    EXPECT_FALSE(live(prev));
    swiper->OnNextPage();
    EXPECT_EQ(swiper->CurrentPage, 1);
}

TEST_F(WardrobeMenus, AtHalfSizeThePagesLieSideBySideWithoutOverlap) {
    start();
    swiper->OnNextPage();
    settle();
    const platform::Rect view = window->get<platform::RectTransform>()->screenRect();
    const platform::Rect shown = pages[1]->get<platform::RectTransform>()->screenRect();
    const platform::Rect before = pages[0]->get<platform::RectTransform>()->screenRect();
    // Screen rectangles would show a mix-up of units: a strip moved by 540, the page's width in
    // screen pixels, instead of 1080 canvas units would stop with two half pages in view.
    EXPECT_FLOAT_EQ(shown.x, view.x);
    EXPECT_FLOAT_EQ(shown.w, view.w);
    EXPECT_FLOAT_EQ(before.x + before.w, shown.x);
}

TEST_F(WardrobeMenus, APageTabHighlightComesBackWhenItsAreaShowsAgain) {
    start();
    swiper->OnTab(2);
    settle();
    // Choosing the second tab switches off the whole first area, page tabs and strip included, so
    // the checks below read what they show after being switched on again.
    tapOn(tabButtons[1]->object());
    tapOn(tabButtons[0]->object());
    EXPECT_EQ(dotPictures(), expectedDots(2));
    EXPECT_EQ(swiper->CurrentPage, 2);
    EXPECT_FLOAT_EQ(stripX(), -1080.0f);
}

TEST_F(WardrobeMenus, ATabSwitchMidSlideLeavesTheStripOnItsPage) {
    start();
    swiper->OnNextPage();
    frames(4);
    tapOn(tabButtons[1]->object());
    tapOn(tabButtons[0]->object());
    // There is no settle() before this check: the strip has to stand on page 2 once its area is
    // back, not go on sliding from where it was cut off.
    EXPECT_FLOAT_EQ(stripX(), -1080.0f);
}

TEST_F(WardrobeMenus, AHairColourRedrawsTheHairPageOnShowOnly) {
    start();
    // Added while the first tab is chosen, so the second area is hidden and both counts begin at
    // zero.
    auto* counted = areas->child(1)->add<Switches>();
    registry->mainPanelTabhair = tabButtons[1]->object();
    SceneObject* swatch = scene->create("Swatch", canvas);
    auto* colour = swatch->add<game::ChangeGradientMap>();
    colour->ScriptHolder = holder;
    colour->AssignMaterialToTheThreeObjects();
    EXPECT_EQ(counted->disabled, 0) << "another tab is chosen: no redraw";
    tapOn(tabButtons[1]->object());
    // Read after the tap, because choosing the tab has itself switched the area on. A redraw is
    // one switch off and one switch on, so each count may grow by just one from here.
    const int enabled = counted->enabled;
    colour->AssignMaterialToTheThreeObjects();
    EXPECT_EQ(counted->disabled, 1);
    EXPECT_EQ(counted->enabled, enabled + 1);
    EXPECT_TRUE(areas->child(1)->activeSelf());
    EXPECT_FALSE(areas->child(0)->activeSelf());
}
