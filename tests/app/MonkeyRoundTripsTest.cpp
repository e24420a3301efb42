// The monkey's round trips judge only what they did themselves: a slot load tapped earlier that
// comes due in the middle of one changes the look under it, and that is no fault of the game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/Monkey.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "platform/core/SceneObject.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// Sneakers kept in slot 1, boots on instead, then the slot's load as its button starts it: timed.
const char* const kLoadUnderWay =
    "frames 2\ntap TutorialClose\ntap ShoesTab\nwait 0.6\ntap SneakersBTN\n"
    "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\nframes 1\n"
    "tap BootsBTN\nframes 1\n"
    "call ScriptHolder SaveLoadFlow.Load 1\n";

class Game : public testsupport::LiveStage {
   public:
    using LiveStage::LiveStage;
    bool loading() { return registry().object()->get<game::SaveLoadFlow>()->busy; }
    bool wears(const std::string& name) {
        for (platform::SceneObject* e : registry().PlayerSelectedActiveItem)
            if (e && e->activeInHierarchy() && e->name() == name) return true;
        return false;
    }
};

}  // namespace

TEST(MonkeyRoundTrips, ASlotLoadTappedEarlierFinishesBeforeTheLookIsTaken) {
    testsupport::TempDir dir;
    // How many frames the load takes: the same steps headless take the same frames every run.
    int frames = 0;
    {
        Game game(dir / "measure");
        ASSERT_EQ(game.run(kLoadUnderWay), "");
        ASSERT_TRUE(game.loading());
        while (game.loading() && frames < 600) ++frames, game.run("frames 1\n");
        ASSERT_TRUE(game.wears("Sneakers") && !game.wears("Boots"))
            << "the slot's load brings the sneakers back";
        ASSERT_GT(frames, 1);
    }
    const char* const roundTrips[] = {
        "reset, then undo it",
        "ask to reset, then keep the look",
        "load a slot over the look, then undo it",
        "record the look, undo then redo",
        "save a slot then load it",
    };
    int n = 0;
    for (const char* trip : roundTrips) {
        SCOPED_TRACE(trip);
        Game game(dir / ("game" + std::to_string(++n)));
        // The load comes due on the round trip's first frame.
        ASSERT_EQ(game.run(std::string(kLoadUnderWay) + "frames " + std::to_string(frames - 1) + "\n"), "");
        ASSERT_TRUE(game.loading());
        ASSERT_TRUE(game.wears("Boots"));
        ASSERT_FALSE(game.wears("Sneakers"));
        std::ostringstream out, err;
        app::Monkey monkey(game.host(), 1, out, err);
        EXPECT_EQ(monkey.act(trip), "");
        EXPECT_FALSE(game.loading());
        EXPECT_TRUE(game.wears("Sneakers") && !game.wears("Boots"))
            << "the round trip ends on the look the load brought";
    }
}
