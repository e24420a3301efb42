// The tutorial's first page on the real stage in windows of every shape: each coach mark's arrow
// lands on the element it names, the bubbles stay on the screen and off each other, the items'
// bubble leaves the tabs in view, no part of a mark takes touches, the page's arrows cover none
// of the stage's buttons, and the close button on every page meets none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "menus/Tutorial_PagesScript.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using platform::Rect;
using platform::SceneObject;

// Touching edges count as meeting here, unlike in overlap: in the same rows, a box at x 0 of width
// 10 and one at x 10 meet but do not overlap. The arrow and close button checks use this one, the
// covering checks the other.
bool meet(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// A box flush with the window's edge still counts as inside: x 500 with width 40 ends at 540 and
// passes in a window 540 wide.
bool within(const Rect& inner, int width, int height) {
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.w <= float(width) &&
           inner.y + inner.h <= float(height);
}
// Each number is cut to a whole one for the failure messages, so two boxes that differ by less
// than a pixel can print alike.
std::string text(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.w)) + " x " + std::to_string(int(r.h));
}
Rect rectOf(const SceneObject* o) { return o->get<platform::RectTransform>()->screenRect(); }
// What a page's shown buttons cover together.
Rect buttonsOf(const SceneObject* page) {
    // Grows one box around the page's direct children that are shown and carry a Button; deeper
    // descendants are not looked at. With no such child the Rect comes back as it was made.
    Rect all;
    bool any = false;
    for (std::size_t i = 0; i < page->childCount(); ++i) {
        const SceneObject* c = page->child(i);
        if (!c->activeInHierarchy() || !c->get<platform::Button>()) continue;
        const Rect r = rectOf(c);
        if (any) {
            // The far edges are taken before x and y move, since they depend on the old origin.
            // Buttons at x 10 and x 50, both 20 wide, give x1 = 70, then x = 10 and w = 60.
            const float x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
            all.x = std::min(all.x, r.x);
            all.y = std::min(all.y, r.y);
            all.w = x1 - all.x;
            all.h = y1 - all.y;
        } else {
            // The first button replaces the starting Rect instead of being joined to it, so the
            // box spans buttons only.
            all = r;
        }
        any = true;
    }
    return all;
}

// A zero openedAtWidth means the window keeps one size throughout. Shape{1920, 1080, 540, 960}
// opens at 540x960, is then resized to 1920x1080, and is named "1920x1080 after 540x960".
struct Shape {
    int width, height;
    int openedAtWidth = 0,
        openedAtHeight = 0;  // set: the tutorial opened in this shape, then the window changed
    std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height) +
               (openedAtWidth
                    ? " after " + std::to_string(openedAtWidth) + "x" + std::to_string(openedAtHeight)
                    : "");
    }
};

// A first run's stage in a window of the shape, its tutorial open.
struct TutorialStage {
    // Declared before host, so it is destroyed after it: the host is gone before its data
    // directory's owner is.
    testsupport::TempDir dir;
    std::unique_ptr<app::GameHost> host;
    // Both pointers are borrowed from the host's active scene and must not be used once this
    // struct is gone.
    platform::Scene* scene = nullptr;
    SceneObject* tutorial = nullptr;

    // Returns void because the ASSERT macros leave a function with a plain return. A failure
    // therefore ends only this call, and the caller has to ask HasFatalFailure before it touches
    // scene or tutorial.
    void open(const Shape& s) {
        app::HostConfig config = testsupport::stageConfig(dir / "data");
        config.width = s.openedAtWidth ? s.openedAtWidth : s.width;
        config.height = s.openedAtWidth ? s.openedAtHeight : s.height;
        host = std::make_unique<app::GameHost>(config);
        ASSERT_FALSE(host->start());
        for (int i = 0; i < 4; ++i) host->frame();
        scene = host->engine().activeScene();
        tutorial = scene->findIncludingInactive("Tutorial");
        ASSERT_TRUE(tutorial && tutorial->activeInHierarchy()) << "a first run opens the tutorial";
        if (s.openedAtWidth) {
            // The resize happens with the tutorial already open, and one frame runs before a test
            // reads any rectangle.
            host->resize(s.width, s.height);
            host->frame();
        }
    }
};

TEST(TutorialMarks, MarksLandOnTheirElementsAndTheArrowsKeepClearInEveryShape) {
    for (const Shape s : {Shape{540, 960}, Shape{1920, 1080}, Shape{1080, 2400}, Shape{2048, 1536},
                          Shape{1536, 2048}, Shape{1920, 1080, 540, 960}, Shape{540, 960, 1920, 1080}}) {
        const std::string shape = s.name();
        SCOPED_TRACE(shape);
        TutorialStage stage;
        stage.open(s);
        // Without this the test would go on with a null scene or tutorial. It leaves the whole
        // test, so the shapes after a failed one are not tried.
        if (HasFatalFailure()) return;
        platform::Scene* scene = stage.scene;
        SceneObject* tutorial = stage.tutorial;

        SceneObject* tabs = scene->find("WardrobeTabs");
        // Stays null unless an active object whose name ends in "Window" sits two levels below
        // WardrobeAreas; the assertion after the loop catches that. The loop does not stop at a
        // match, so the last one would win.
        SceneObject* items = nullptr;  // the shown tab's first page of items
        for (SceneObject* o : scene->listDepthFirst())
            if (o->activeInHierarchy() && o->name().ends_with("Window") && o->parent() &&
                o->parent()->parent() == scene->find("WardrobeAreas"))
                items = o->child(0)->child(0);
        ASSERT_TRUE(tabs && items);
        struct Mark {
            const char* name;
            SceneObject* element;
            // When set, the target is the box around the shown buttons, not the page's own
            // rectangle, which may reach where no button is.
            bool buttons;  // the element is its row of buttons
        };
        std::vector<Rect> bubbles;
        for (const Mark& m : {Mark{"CoachTabs", tabs, false}, Mark{"CoachItems", items, true}}) {
            SceneObject* mark = scene->find(m.name);
            ASSERT_NE(mark, nullptr) << m.name;
            // The mark's own rectangle is the bubble; the arrow is a child and is measured apart,
            // so it may reach outside the bubble.
            const Rect bubble = rectOf(mark), arrow = rectOf(mark->findChild("Arrow")),
                       element = m.buttons ? buttonsOf(m.element) : rectOf(m.element);
            EXPECT_TRUE(meet(arrow, element)) << m.name << "'s arrow " << text(arrow) << " misses "
                                              << m.element->name() << " " << text(element);
            EXPECT_TRUE(within(bubble, s.width, s.height)) << m.name << " " << text(bubble);
            // Touch catching is asked of every graphic among the listed parts, because a single
            // one could take a tap meant for the wardrobe below.
            std::vector<SceneObject*> parts;
            mark->listDepthFirst(parts);
            for (SceneObject* part : parts)
                for (const auto& b : part->behaviours())
                    if (auto* graphic = dynamic_cast<const platform::UiGraphic*>(b.get())) {
                        EXPECT_FALSE(graphic->catchesPointer())
                            << m.name << "'s " << part->name()
                            << " takes the touches meant for what lies below";
                    }
            for (const Rect& other : bubbles)
                EXPECT_FALSE(overlap(bubble, other))
                    << m.name << " " << text(bubble) << " covers the other mark " << text(other);
            // Added only after the comparison, so a bubble is never held against itself. The first
            // mark finds an empty list and the second is checked against the first.
            bubbles.push_back(bubble);
        }
        EXPECT_FALSE(overlap(rectOf(scene->find("CoachItems")), rectOf(tabs)))
            << "the items' mark " << text(rectOf(scene->find("CoachItems"))) << " hides the tabs "
            << text(rectOf(tabs));

        // Only shown buttons outside the tutorial count, since the page arrows are themselves part
        // of it.
        std::vector<SceneObject*> buttons;
        for (platform::Button* b : scene->findAll<platform::Button>())
            if (b->object()->activeInHierarchy() && !b->object()->isChildOf(tutorial))
                buttons.push_back(b->object());
        // An empty list would let the checks below pass without comparing anything.
        ASSERT_FALSE(buttons.empty());
        for (const char* name : {"TutorialPrev", "TutorialNext"}) {
            SceneObject* arrow = scene->findIncludingInactive(name);
            // An arrow hidden on this page covers nothing, so its place does not matter.
            if (!arrow->activeInHierarchy()) continue;
            const Rect r = rectOf(arrow);
            EXPECT_TRUE(within(r, s.width, s.height)) << name << " " << text(r);
            for (SceneObject* b : buttons)
                EXPECT_FALSE(overlap(r, rectOf(b)))
                    << name << " " << text(r) << " covers " << b->name() << " " << text(rectOf(b));
            for (const Rect& bubble : bubbles) EXPECT_FALSE(overlap(r, bubble)) << name << " covers a mark";
        }
    }
}

// The close button stays in reach on every page without covering a button of the interface, so
// the ★ button and the rest still take their taps while the tutorial is open.
TEST(TutorialMarks, TheCloseButtonCoversNoButtonInAnyShape) {
    // Three shapes join those of the marks test: a square and two small windows, where the close
    // button has the least room.
    for (const Shape s : {Shape{540, 960}, Shape{1920, 1080}, Shape{1080, 2400}, Shape{2048, 1536},
                          Shape{1536, 2048}, Shape{1000, 1000}, Shape{360, 640}, Shape{640, 360},
                          Shape{1920, 1080, 540, 960}, Shape{540, 960, 1920, 1080}}) {
        SCOPED_TRACE(s.name());
        TutorialStage stage;
        stage.open(s);
        if (HasFatalFailure()) return;
        app::GameHost& host = *stage.host;
        platform::Scene* scene = stage.scene;
        SceneObject* tutorial = stage.tutorial;
        auto* pages = tutorial->get<game::Tutorial_PagesScript>();
        SceneObject* close = scene->find("TutorialClose");
        ASSERT_TRUE(pages && close);
        // maxPage is the index of the last page, so it is included. The assertion on currentPage
        // also proves that each OnNextPage moved exactly one page.
        for (int page = 0; page <= pages->maxPage; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            ASSERT_EQ(pages->currentPage, page);
            // Measured anew on each page, in case turning the page moves the button.
            const Rect r = rectOf(close);
            EXPECT_TRUE(within(r, s.width, s.height)) << "TutorialClose " << text(r);
            int others = 0;
            for (platform::Button* b : scene->findAll<platform::Button>()) {
                SceneObject* o = b->object();
                // The tutorial's own buttons stay in this check, unlike in the marks test, so the
                // close button must keep clear of the page arrows too.
                if (o == close || !o->activeInHierarchy()) continue;
                ++others;
                // Uses meet, so even a shared edge fails.
                EXPECT_FALSE(meet(r, rectOf(o)))
                    << "TutorialClose " << text(r) << " meets " << o->name() << " " << text(rectOf(o));
            }
            EXPECT_GT(others, 10) << "the stage's buttons show beside the tutorial";
            // Also pressed on the last page, so the tap below comes after a press with no further
            // page to show.
            pages->OnNextPage();
            host.frame();
        }
        // The fault a player met: a tap on the ★ button landed on the tutorial's close button.
        std::istringstream in("tap SaveBTN\n");
        // The tap goes through the script runner rather than a direct call, so whatever lies on
        // top at SaveBTN's place receives it.
        std::ostringstream out, err;
        EXPECT_EQ(app::ScriptRunner(host, out, err).run(in, "tap.script"), 0) << err.str();
        EXPECT_TRUE(tutorial->activeInHierarchy()) << "the tap closed the tutorial";
        SceneObject* card = scene->findIncludingInactive("SaveCard");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->activeInHierarchy()) << "the ★ button did not open the save card";
    }
}

}  // namespace
