// The real stage's wardrobe panel: its slide raises and lowers the flags that the save, load and
// picture routines wait on, and the content check refuses a wardrobe its pages cannot hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/Catalogue.hpp"
#include "content/Wardrobe.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(WardrobePanel, ItsSlideRaisesTheFlagsTheSaveAndPictureRoutinesWaitOn) {
    testsupport::TempDir dir;
    // The six queries print in script order, and the checks below rely on it: the panel in
    // mid-slide, the panel after the wait, the girl, the handle, then the panel and the girl one
    // frame after opening. The final state is taken half a second later, once the opening slide
    // has had time to run. Adding or moving a query shifts the indexes into q.
    const auto run = testsupport::runScript(
        "frames 2\n"
        "call @PanelOpener PanelOpener.CloseThisPanel\n"
        "frames 6\n"
        "query WardrobePanel\n"
        "wait 0.5\n"
        "query WardrobePanel\n"
        "query Girl\n"
        "query PanelHandle\n"
        "call @PanelOpener PanelOpener.OpenThisPanel\n"
        "frames 1\n"
        "query WardrobePanel\n"
        "query Girl\n"
        "wait 0.5\n"
        "state -\n",
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> q;
    std::string line;
    // The count is tested before getline, so the loop stops after six lines without consuming the
    // start of the state.
    for (int i = 0; i < 6 && std::getline(lines, line); ++i) q.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(q.size(), 6u);
    // Everything left in the stream is the state, read as one piece so that it may span several
    // lines.
    const std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    const auto state = nlohmann::json::parse(rest);
    struct Case {
        // A reference into q or to state, both of which are complete before the table is built and
        // must not change while it is in use.
        const nlohmann::json& seen;
        const char* pointer;
        nlohmann::json expected;
        const char* why;
    };
    const Case cases[] = {
        {q[0], "/fields/CheckifAnimationEnded.AnimationEnded", false, "mid-slide the panel has not ended"},
        {q[1], "/fields/CheckifAnimationEnded.AnimationEnded", true, "the closing slide ended"},
        {q[1], "/animator/ClosePanel", true, "the panel's flag"},
        {q[2], "/fields/CheckifAnimationEnded.AnimationEnded", true, "her move ended too"},
        {q[2], "/animator/isDown", true, "she stands down"},
        {q[3], "/shown", true, "the handle stays to bring the panel back"},
        {q[4], "/fields/CheckifAnimationEnded.AnimationEnded", false, "opening lowers the flag at once"},
        {q[5], "/fields/CheckifAnimationEnded.AnimationEnded", false, "hers too"},
        {state, "/registry/MainPanelClosed", false, "the registry follows the panel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.seen.at(nlohmann::json::json_pointer(c.pointer)), c.expected) << c.why;
    // The rectangle is measured from the top of the screen. A handle at y 880 with height 60 ends
    // at 940 and meets both bounds.
    const auto& r = q[3]["rect"];
    EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), 960.0) << "the handle is on the picture";
    EXPECT_GT(r["y"].get<double>(), 800.0) << "at the foot of the screen";
}

TEST(WardrobePanel, TheContentCheckRefusesTabsThatOverflowTheirPages) {
    // Builds a category with only what the layout check is given here: a tab, a kind and a number
    // of distinctly named items. The tab follows the kind because the expected messages quote it.
    const auto category = [](const std::string& kind, std::size_t items) {
        content::WardrobeCategory c;
        c.tab = kind == "pose" ? "Poses" : "Tops";
        c.kind = kind;
        for (std::size_t i = 0; i < items; ++i) {
            content::WardrobeItem item;
            item.name = c.tab + std::to_string(i);
            c.items.push_back(item);
        }
        return c;
    };
    struct Case {
        const char* kind;
        std::size_t items;
        const char* message;  // empty: accepted
    };
    // Each kind is tried at its limit and one past it. Twenty garments fill exactly 5 pages of 4;
    // the twenty-first needs a sixth page, though it would stand there alone. Poses are not paged,
    // so their limit is simply 10.
    const Case cases[] = {
        {"item", 20, ""},
        {"item", 21, "wardrobe: tab \"Tops\" fills 6 pages of 4 items, but its page tabs serve 5"},
        {"pose", 10, ""},
        {"pose", 11, "wardrobe: tab \"Poses\" has 11 poses, but its one page holds 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.items));
        const std::vector<content::WardrobeCategory> catalogue = {category(c.kind, c.items)};
        if (std::string(c.message).empty()) {
            EXPECT_NO_THROW(content::checkWardrobeLayout(catalogue));
            // An accepted layout has no message to compare, so the case ends here.
            continue;
        }
        try {
            content::checkWardrobeLayout(catalogue);
            ADD_FAILURE() << "accepted";
        } catch (const content::CatalogueError& e) {
            // The whole message is compared, so its counts and wording are both fixed by this
            // test.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
