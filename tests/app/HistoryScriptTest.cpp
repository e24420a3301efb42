// The undo history played by taps on the real stage: every step's state shows where the ring
// stands, which buttons are lit and which look is on her.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

struct Expected {
    std::string step;
    int state;
    bool wrapped, undo, redo;
    std::string shoes;  // the shoes she wears, "" for none
};

std::string shoesWorn(const nlohmann::json& state) {
    for (const auto& e : state["stage"])
        if (e["parent"] == "ShoeCategory") return e["name"];
    return "";
}

// One tap, one undo state: a garment that puts on its companion (the party dress and its headband)
// records the whole change once, and one undo takes both off, back to the look before the tap.
TEST(HistoryScript, ATapThatPutsOnACompanionIsOneUndoState) {
    testsupport::TempDir dir;
    const auto run = testsupport::runScript(
        "frames 2\ntap TutorialClose\ntap DressesTab\nwait 0.6\nstate -\ntap PartyDressBTN\nstate -\n"
        "press Ctrl+Z\nstate -\n",
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> states = testsupport::printedValues(run.out);
    ASSERT_EQ(states.size(), 3u);
    auto worn = [](const nlohmann::json& state) {
        std::vector<std::string> names;
        for (const auto& e : state["stage"]) names.push_back(e["name"]);
        return names;
    };
    const auto dressed = worn(states[1]);
    ASSERT_NE(std::find(dressed.begin(), dressed.end(), "PartyHeadband"), dressed.end())
        << "the companion came on";
    EXPECT_EQ(states[1]["history"]["HistoryStatesBehind"].get<int>(),
              states[0]["history"]["HistoryStatesBehind"].get<int>() + 1)
        << "one state for the tap";
    EXPECT_EQ(worn(states[2]), worn(states[0])) << "one undo brings back the look before it";
}

}  // namespace

TEST(HistoryScript, TwentyOneChangesNineteenUndosARedoAndAResetThatUndoTakesBack) {
    testsupport::TempDir dir;
    std::ifstream file(std::string(DRESSUP_E2E_DIR) + "/history.script");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto run = testsupport::runScript(script, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> states = testsupport::printedValues(run.out);
    // Change k puts on the sneakers when k is odd, the boots when it is even; the state after
    // change k is k + 1 until the 20th record, and the ring then starts again at 1.
    auto shoesOf = [](int change) { return change == 0 ? "" : change % 2 ? "Sneakers" : "Boots"; };
    std::vector<Expected> expected = {{"start", 1, false, false, false, ""}};
    for (int k = 1; k <= 21; ++k)
        expected.push_back(
            {"change " + std::to_string(k), k <= 19 ? k + 1 : k - 19, k >= 20, true, false, shoesOf(k)});
    // State s now holds change s - 1, but states 1 and 2 hold changes 20 and 21.
    for (int n = 1; n <= 19; ++n) {
        const int s = ((2 - n - 1) % 20 + 20) % 20 + 1;
        const int change = s == 1 ? 20 : s == 2 ? 21 : s - 1;
        expected.push_back({"undo " + std::to_string(n), s, true, n < 19, true, shoesOf(change)});
    }
    expected.push_back({"redo", 4, true, true, true, "Sneakers"});
    // While the reset asks, and after a "No", the ring and her look are as they were.
    expected.push_back({"the reset asks", 4, true, true, true, "Sneakers"});
    expected.push_back({"no reset", 4, true, true, true, "Sneakers"});
    expected.push_back({"reset", 5, true, true, false, ""});
    expected.push_back({"undo of the reset", 4, true, true, true, "Sneakers"});
    ASSERT_EQ(states.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const nlohmann::json& s = states[i];
        SCOPED_TRACE(e.step);
        EXPECT_EQ(s["history"]["HistoryStateVersion"], e.state);
        EXPECT_EQ(s["history"]["HistoryOverwriteHistory"], e.wrapped);
        EXPECT_EQ(s["accepts"]["ButtonUndo"], e.undo);
        EXPECT_EQ(s["accepts"]["ButtonRedo"], e.redo);
        EXPECT_EQ(shoesWorn(s), e.shoes);
        EXPECT_EQ(s["player"]["slots"], nlohmann::json({0, 1, 2}));
    }
}
