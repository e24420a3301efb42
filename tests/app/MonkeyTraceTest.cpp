// The monkey's trace is a script that replays its run: a fault it finds can be played again and
// cut down from the trace alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "app/Monkey.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StateDump.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(MonkeyTrace, ReplaysTheRunFrameForFrameFromAFreshDataFolder) {
    testsupport::TempDir dir;
    const auto trace = dir / "actions.script";
    std::string played;
    {
        app::GameHost host(testsupport::stageConfig(dir / "monkey"));
        ASSERT_FALSE(host.start());
        std::ostringstream out, err;
        ASSERT_EQ(app::Monkey(host, 7, out, err).run(250, trace), 0) << err.str();
        played = app::gameState(host).dump(1);
    }
    const std::string script = readAll(trace);
    // The run must have done what drifted before: round trips through a slot and through undo.
    for (const char* step : {"Player.SavePlayer", "Player.LoadPlayer", "Ctrl+Z", "drag ", "tapat "})
        ASSERT_NE(script.find(step), std::string::npos) << "the run never did " << step;
    app::GameHost host(testsupport::stageConfig(dir / "replay"));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    std::istringstream in(script);
    ASSERT_EQ(app::ScriptRunner(host, out, err).run(in, "actions.script"), 0) << err.str();
    EXPECT_EQ(app::gameState(host).dump(1), played);
}
