// Every kind of tap on the real stage has its own sound: putting on and taking off sound different,
// tabs click, poses whoosh, her face laughs, and the music plays from the start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

TEST(TapSounds, EachTapPlaysTheSoundOfWhatItDid) {
    struct Case {
        const char* name;
        std::string taps;
        nlohmann::json sounds;  // plays by source, exactly
    };
    const Case cases[] = {
        {"nothing tapped", "", {{"Music", 1}}},
        {"a tab", "tap ShoesTab\n", {{"Music", 1}, {"Sound_Tab", 1}}},
        {"on, then off",
         "tap ShoesTab\ntap SneakersBTN\ntap SneakersBTN\n",
         {{"Music", 1}, {"Sound_Tab", 1}, {"Sound_PutOn", 1}, {"Sound_TakeOff", 1}}},
        {"a pose", "tap PosesTab\ntap PoseWaveBTN\n", {{"Music", 1}, {"Sound_Tab", 1}, {"Sound_Pose", 1}}},
        {"her face", "tap Head\n", {{"Music", 1}, {"Head", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const auto run = testsupport::runScript("frames 2\n" + c.taps + "frames 2\nstate -\n", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["services"]["sounds"], c.sounds);
    }
}

}  // namespace
