// Changing scenes: the first scene passes on, a change runs behind the run's one loading screen for
// at least a second with its bar and percentage following the build, and the tutorial's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.hpp"
#include "menus/GotoPlay.hpp"
#include "menus/LoadingScreen.hpp"
#include "menus/PageNumberScript.hpp"
#include "menus/SceneTransitioner.hpp"
#include "menus/Tutorial_PagesScript.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/ui/Label.hpp"

using platform::SceneObject;

namespace {

// A loading screen as the content makes one: the behaviour on an object that stays on, the picture
// it shows and hides below it.
game::LoadingScreen* addLoadingScreen(platform::Scene& scene, const std::string& name = "Loading") {
    SceneObject* root = scene.create(name);
    SceneObject* screen = scene.create("Screen", root);
    SceneObject* fill = scene.create("Fill", screen);
    // Three different scales, so that a bar which wrote more than its width would be noticed: the
    // change test reads y and z back afterwards.
    fill->setLocalScale({1, 0.5f, 2});
    SceneObject* percent = scene.create("Percent", screen);
    percent->add<platform::Label>();
    // The behaviour goes on the root and not on the picture, so hiding the picture does not stop
    // it.
    auto* loading = root->add<game::LoadingScreen>();
    loading->Screen = screen;
    loading->barFill = fill;
    loading->percentLoadedText = percent;
    return loading;
}

// Scenes "Menu" (a loading screen and a button's transitioner), "Forward" (forwards to what follows
// it), "Next" (built in `steps` frames) and "Last".
struct Scenes : ::testing::Test {
    platform::Engine engine;
    // This and the flag below are read when "Next" is built, not when it is registered, so a test
    // can still change them after set-up.
    int steps = 4;
    bool secondLoadingScreen = false;

    // The order of these calls is the build order: Menu is 0, Forward 1, Next 2 and Last 3. The
    // tests load scenes by these numbers and forwarding goes to the one after, so a scene put in
    // between shifts both.
    void SetUp() override {
        platform::SceneManager& s = engine.scenes();
        s.addToBuild("Menu", [](platform::Scene& scene) {
            addLoadingScreen(scene);
            scene.create("Play")->add<game::SceneTransitioner>()->sceneToTransitionTo = "Next";
        });
        s.addToBuild("Forward",
                     [](platform::Scene& scene) { scene.create("GotoPlay")->add<game::GotoPlay>(); });
        s.addSteppedToBuild("Next", [this](platform::Scene& scene) {
            if (secondLoadingScreen) addLoadingScreen(scene, "SecondLoading");
            // The steps do no work; their number alone sets how long the build takes.
            return std::vector<platform::SceneManager::Step>(std::size_t(steps), [] {});
        });
        s.addToBuild("Last", [](platform::Scene& scene) { scene.create("GotoPlay")->add<game::GotoPlay>(); });
    }
    std::string active() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
    // Null when this engine has no loading screen. percent() does not check for that, so it is for
    // tests that start from "Menu".
    game::LoadingScreen* loading() const { return game::LoadingScreen::Instance(&engine); }
    // Works only while the active scene has a "Play" object, so not after the change to "Next".
    game::SceneTransitioner* play() const {
        return engine.activeScene()->find("Play")->get<game::SceneTransitioner>();
    }
    std::string percent() const { return loading()->percentLoadedText->get<platform::Label>()->text(); }
};

TEST_F(Scenes, TheForwardingSceneChangesToTheNextInTheBuildAtOnce) {
    engine.scenes().loadNow(1);
    // The limit on frames turns a change that never comes into a failed check instead of an
    // endless loop, here and in the loops below.
    for (int i = 0; i < 20 && active() == "Forward"; ++i) engine.frame();
    EXPECT_EQ(active(), "Next");
    EXPECT_EQ(loading(), nullptr) << "no loading screen was made or shown";
}

TEST_F(Scenes, TheLastSceneOfTheBuildHasNothingToForwardToAndSaysSo) {
    // Created before the scene loads, so that nothing logged during the first frames is missed.
    platform::ScopedMemorySink log;
    engine.scenes().loadNow(3);
    for (int i = 0; i < 3; ++i) engine.frame();
    EXPECT_EQ(active(), "Last");
    EXPECT_TRUE(log->contains("Scene change: no scene follows Last in the build", platform::LogLevel::Error));
}

TEST_F(Scenes, AQuickBuildIsHeldBehindTheLoadingScreenForOneSecond) {
    engine.scenes().loadNow(0);
    engine.frame();
    ASSERT_NE(loading(), nullptr);
    EXPECT_FALSE(loading()->Screen->activeSelf()) << "made hidden";
    // The screen and its "0%" are checked before another frame runs, so Transition() itself must
    // show them and reset the label.
    play()->Transition();
    EXPECT_TRUE(loading()->Screen->activeSelf()) << "shown in the frame of the tap";
    EXPECT_EQ(percent(), "0%");
    int frames = 0;
    std::vector<std::string> shown;
    while (active() == "Menu" && frames < 200) {
        engine.frame();
        ++frames;
        // The label is collected only while a change is running, so the last entry is what the
        // user saw just before the switch.
        if (loading()->isLoading) shown.push_back(percent());
        if (active() == "Menu") {
            // The bar may reach 0.9 but not pass it while the old scene is still active; the extra
            // 0.0001 is room for float rounding.
            EXPECT_LT(loading()->barFill->localScale().x, 0.9001f);
        }
    }
    EXPECT_EQ(active(), "Next");
    // The build takes a handful of frames; the switch waits for the second to pass.
    EXPECT_GE(frames, 60);
    // One second comes to about 60 frames here, and the few above that allow for starting the
    // change and switching. An upper limit is needed too, or a screen that held on far too long
    // would pass.
    EXPECT_LE(frames, 63);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "90%") << "held at the built share, never rounded up past it";
    // The switch and the hiding do not share a frame: the screen needs one more to notice that the
    // new scene is in.
    engine.frame();
    EXPECT_FALSE(loading()->isLoading);
    EXPECT_FALSE(loading()->Screen->activeSelf()) << "hidden once the new scene is in";
    EXPECT_EQ(loading()->barFill->localScale().y, 0.5f);
    EXPECT_EQ(loading()->barFill->localScale().z, 2.0f);
    // It was made in "Menu" and would have gone with that scene; living in the persistent one is
    // what lets it finish the change and serve later ones.
    EXPECT_EQ(loading()->object()->scene(), &engine.persistentScene()) << "kept across the change";
}

TEST_F(Scenes, ASecondChangeWhileOneLoadsDoesNothing) {
    engine.scenes().loadNow(0);
    engine.frame();
    play()->Transition();
    const auto first = loading()->currentLoadingOperation;
    // Two frames give the clock a value above zero, so a restart by the second request would show
    // in the comparison.
    engine.frame();
    engine.frame();
    const float elapsed = loading()->timeElapsed;
    // A different target makes a wrongly accepted request visible, as the run would then end in
    // "Last" instead of "Next".
    play()->sceneToTransitionTo = "Last";
    play()->Transition();
    EXPECT_EQ(loading()->currentLoadingOperation, first);
    EXPECT_EQ(loading()->timeElapsed, elapsed) << "the screen's clock is not restarted";
    for (int i = 0; i < 120 && active() == "Menu"; ++i) engine.frame();
    EXPECT_EQ(active(), "Next");
}

TEST_F(Scenes, AChangeToASceneOutsideTheBuildIsLoggedAndTheSceneStays) {
    platform::ScopedMemorySink log;
    engine.scenes().loadNow(0);
    engine.frame();
    play()->sceneToTransitionTo = "Backstage";
    play()->Transition();
    for (int i = 0; i < 5; ++i) engine.frame();
    EXPECT_EQ(active(), "Menu");
    // The flag must not stay set after a refused change. A request made while one is loading does
    // nothing, so the menu could otherwise never be left.
    EXPECT_FALSE(loading()->isLoading);
    EXPECT_TRUE(log->contains("Scene change: there is no scene \"Backstage\" in the build",
                              platform::LogLevel::Error));
}

TEST_F(Scenes, WithNoLoadingScreenTheChangeHappensDirectly) {
    // "Next" has no loading screen unless a test asks for one, and no transitioner either, so the
    // test adds its own.
    engine.scenes().loadNow(2);
    SceneObject* o = engine.activeScene()->create("Play");
    o->add<game::SceneTransitioner>()->sceneToTransitionTo = "Last";
    engine.frame();
    ASSERT_EQ(loading(), nullptr);
    o->get<game::SceneTransitioner>()->Transition();
    engine.frame();
    engine.frame();
    EXPECT_EQ(active(), "Last");
}

TEST_F(Scenes, ALaterLoadingScreenDestroysItselfAndTheFirstKeepsServing) {
    // Set before the change, so that "Next" brings a second screen along when it is built.
    secondLoadingScreen = true;
    engine.scenes().loadNow(0);
    engine.frame();
    game::LoadingScreen* first = loading();
    play()->Transition();
    for (int i = 0; i < 120 && active() == "Menu"; ++i) engine.frame();
    ASSERT_EQ(active(), "Next");
    // Gives the surplus screen a frame to be gone before the scene is searched.
    engine.frame();
    EXPECT_EQ(loading(), first);
    // The search covers switched-off objects too, so a second screen that was merely hidden would
    // still be found.
    EXPECT_EQ(engine.activeScene()->findIncludingInactive("SecondLoading"), nullptr);
}

TEST_F(Scenes, TheRunForgetsALoadingScreenThatIsDestroyed) {
    engine.scenes().loadNow(0);
    engine.frame();
    ASSERT_NE(loading(), nullptr);
    SceneObject* root = loading()->object();
    // Destroyed through its own scene, because the screen lives in the persistent scene and not in
    // the active one.
    root->scene()->destroy(root);
    engine.frame();
    EXPECT_EQ(loading(), nullptr);
    // A change now goes directly instead of through a screen that is gone.
    engine.activeScene()->find("Play")->get<game::SceneTransitioner>()->Transition();
    for (int i = 0; i < 20 && active() == "Menu"; ++i) engine.frame();
    EXPECT_EQ(active(), "Next");
}

TEST(LoadingScreenPercent, ShowsTheProgressRoundedUpToAWholePercent) {
    // Any started percent counts as a whole one: 0.001 is 0.1 percent and shows 1, and 0.901 is
    // 90.1 and shows 91. An exact 0.9 must stay at 90, as that is where a quick build is held.
    const std::pair<float, int> cases[] = {{0.f, 0},   {0.001f, 1},  {0.5f, 50},
                                           {0.9f, 90}, {0.901f, 91}, {1.f, 100}};
    for (const auto& [progress, shown] : cases) EXPECT_EQ(game::percentShown(progress), shown) << progress;
}

TEST(GameScenes, TheFirstSceneComesFirstThenTheStartScreenThenTheStage) {
    // The whole list is compared, so adding a scene fails this test as much as reordering them
    // does.
    EXPECT_EQ(content::sceneNames(), (std::vector<std::string>{"First", "Start", "Stage"}));
}

// ---- tutorial

struct Tutorial : ::testing::Test {
    platform::Engine engine;
    platform::Scene* scene = nullptr;
    SceneObject *root = nullptr, *next = nullptr, *prev = nullptr, *bg = nullptr;
    std::vector<SceneObject*> pages;
    game::Tutorial_PagesScript* tutorial = nullptr;

    void SetUp() override {
        // The objects are made inside the builder, so the pointers are filled only once loadNow()
        // below has run it.
        engine.scenes().addToBuild("T", [this](platform::Scene& s) {
            root = s.create("Tutorial");
            next = s.create("Next");
            prev = s.create("Prev");
            bg = s.create("BG");
            tutorial = root->add<game::Tutorial_PagesScript>();
            for (int i = 0; i < 4; ++i) {
                SceneObject* page = s.create("Page" + std::to_string(i), root);
                // The page numbers start at 0 and equal the positions in both lists, so
                // currentPage and shownPage() can be compared directly.
                page->add<game::PageNumberScript>()->PageNumber = i;
                pages.push_back(page);
                tutorial->tutorialPages.push_back(page);
            }
            tutorial->nextPageArrow = next;
            tutorial->prevPageArrow = prev;
            tutorial->pageBG = bg;
            // This is the number of the last page, not the count: four pages give 3.
            tutorial->maxPage = 3;
            // Left closed, so a test can still change the settings and then open the tutorial
            // itself.
            root->setActive(false);
        });
        scene = engine.scenes().loadNow(0);
    }
    // Gives -1 when no page is on and -2 when several are. With pages 1 and 2 on, shown goes from
    // -1 to 1 and then to -2, and it stays there, so a page left on by mistake can never pass for
    // a page number.
    int shownPage() const {
        int shown = -1;
        for (int i = 0; i < int(pages.size()); ++i)
            if (pages[std::size_t(i)]->activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
};

TEST_F(Tutorial, PagesTurnBetweenBothEndsAndTheArrowsFollow) {
    // The page and the three flags are the state after the operation. "open" calls nothing in the
    // loop; it checks what switching the root on has already done.
    struct Step {
        const char* op;
        int page;
        bool next, prev, bg;
    };
    root->setActive(true);
    // Both ends hold: prev on page 0 and next on page 3 change nothing. The background is off on
    // the first page only.
    const Step steps[] = {
        {"open", 0, true, false, false}, {"prev", 0, true, false, false}, {"next", 1, true, true, true},
        {"next", 2, true, true, true},   {"next", 3, false, true, true},  {"next", 3, false, true, true},
        {"prev", 2, true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.op) + " to page " + std::to_string(s.page));
        if (std::string(s.op) == "next") tutorial->OnNextPage();
        if (std::string(s.op) == "prev") tutorial->OnPrevPage();
        EXPECT_EQ(tutorial->currentPage, s.page);
        EXPECT_EQ(shownPage(), s.page);
        EXPECT_EQ(next->activeSelf(), s.next);
        EXPECT_EQ(prev->activeSelf(), s.prev);
        EXPECT_EQ(bg->activeSelf(), s.bg);
    }
}

TEST_F(Tutorial, ReopeningStartsAtTheFirstPageWithItsArrowsBroughtUpToDate) {
    root->setActive(true);
    for (int i = 0; i < 3; ++i) tutorial->OnNextPage();
    // If the arrow were still on here, finding it on after the reopening would prove nothing.
    ASSERT_FALSE(next->activeSelf());
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(tutorial->currentPage, 0);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(next->activeSelf()) << "the next arrow is back on the first page";
    EXPECT_FALSE(prev->activeSelf());
    EXPECT_FALSE(bg->activeSelf());
}

TEST_F(Tutorial, ALastPageBeyondThePagesIsClampedToTheLastOne) {
    // Changed before the opening, since that is when the value is brought within the pages: 9
    // becomes 3, and six turns then go 1, 2, 3 and stay at 3.
    tutorial->maxPage = 9;
    root->setActive(true);
    EXPECT_EQ(tutorial->maxPage, 3);
    for (int i = 0; i < 6; ++i) tutorial->OnNextPage();
    EXPECT_EQ(tutorial->currentPage, 3);
    EXPECT_EQ(shownPage(), 3) << "never a page with nothing on it";
    EXPECT_FALSE(next->activeSelf());
}

}  // namespace
