// The monkey's round trips check only what they themselves did: a slot load tapped earlier, still
// waiting for the panel to slide away, lands when its timer says, and must not be blamed on them.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameHost.hpp"
#include "app/Monkey.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "platform/core/SceneObject.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// Slot 1 holds the sneakers; she then wears the default look with hair colour 3 and taps the
// slot's load. Landing within an action, the load is one more change after the reset, which a
// single undo takes back to the reset's look, not to hers before it.
const char* const kTapLoad =
    "frames 2\ntap TutorialClose\ntap ShoesTab\ntap SneakersBTN\ntap SaveBTN\ntap SlotSave1\nwait 2.2\n"
    "tap ClearBTN\ntap ResetYesBTN\ntap PaletteBTN\nwait 0.5\ntap HairColour3\ntap PaletteBTN\n"
    "tap SaveBTN\nwait 1\ntap SlotLoad1\n";

// The actions that look at her before and after a reset of their own.
const char* const kActions[] = {"reset, then undo it", "ask to reset, then keep the look"};

// Every frame the load may still be waiting at, each action from a fresh game.
TEST(MonkeyActions, AResetRoundTripWaitsForASlotLoadStillUnderWay) {
    for (const char* action : kActions) {
        int tried = 0;
        for (int frames = 1;; ++frames) {
            SCOPED_TRACE(std::string(action) + ", " + std::to_string(frames) +
                         " frames after the load's tap");
            testsupport::TempDir dir;
            app::GameHost host(testsupport::stageConfig(dir.path()));
            ASSERT_FALSE(host.start());
            std::ostringstream out, err;
            app::Monkey monkey(host, 1, out, err);
            std::istringstream in(kTapLoad + std::string("frames ") + std::to_string(frames) + "\n");
            ASSERT_EQ(app::ScriptRunner(host, out, err).run(in, "load.script"), 0) << err.str();
            auto* registry = app::resolveTarget(host, "ScriptHolder", true)->get<game::ActiveItems>();
            auto* flow = registry->object()->get<game::SaveLoadFlow>();
            if (!flow->busy) break;
            ++tried;
            const int stateBefore = game::HistoryStates::HistoryStateVersion;
            EXPECT_EQ(monkey.act(action), "");
            EXPECT_FALSE(flow->busy) << "the load landed";
            EXPECT_NE(game::HistoryStates::HistoryStateVersion, stateBefore) << "the load recorded its look";
            ASSERT_LT(frames, 600) << "the load never landed";
        }
        EXPECT_GT(tried, 10) << action << ": the load waits for the panel to slide away";
    }
}

TEST(MonkeyActions, AnActionNotInTheTableIsRefused) {
    testsupport::TempDir dir;
    app::GameHost host(testsupport::stageConfig(dir.path()));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    app::Monkey monkey(host, 1, out, err);
    EXPECT_THROW(monkey.act("juggle"), std::invalid_argument);
}

}  // namespace
