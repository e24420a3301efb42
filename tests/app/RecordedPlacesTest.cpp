// A look recorded while the wardrobe is away, which raises and scales her, comes back on her with
// the wardrobe back, and the other way round: through the undo states and through a slot alike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StageChecks.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

class Stage {
   public:
    explicit Stage(const std::filesystem::path& data) : host_(config(data)) { host_.start(); }
    std::string run(const std::string& lines) {
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(host_, out, err).run(in, "places.script") == 0 ? "" : err.str();
    }
    app::Look look() {
        auto* holder = host_.engine().activeScene()->findIncludingInactive("ScriptHolder");
        return app::lookOnStage(*holder->get<game::ActiveItems>());
    }

   private:
    static app::HostConfig config(const std::filesystem::path& data) {
        return testsupport::stageConfig(data);
    }
    app::GameHost host_;
};

// The picture button sends the wardrobe away; a tap on the stage brings it back.
const std::string kAway = "tap PictureModeBTN\nwait 2\n";
const std::string kBack = "tapat 270 300\nwait 2\n";

}  // namespace

TEST(RecordedPlaces, ALookComesBackOnHerWhereverTheWardrobeHasMovedHer) {
    struct Case {
        const char* what;
        std::string recordWith, restoreWith;
    };
    const std::string undoRedo =
        "call ScriptHolder HistoryStates.Undo\ncall ScriptHolder HistoryStates.Redo\n";
    const std::string saveSlot = "call Player Player.Selectedslot1\ncall Player Player.SavePlayer\n";
    const Case cases[] = {
        {"undo and redo, recorded with the wardrobe out", "", kAway + undoRedo},
        {"undo and redo, recorded with the wardrobe away", kAway, kBack + undoRedo},
        {"a slot saved with the wardrobe away", kAway + saveSlot, kBack + "call Player Player.LoadPlayer\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Stage stage(dir / "data");
        ASSERT_EQ(stage.run("frames 2\ntap TopsTab\ntap TopsPageTab2\nwait 0.5\ntap HoodieBTN\nwait 1\n" +
                            c.recordWith),
                  "");
        const app::Look before = stage.look();
        ASSERT_EQ(stage.run(c.restoreWith + "wait 2\n"), "");
        EXPECT_EQ(app::compareLooks(before, stage.look()), "");
    }
}
