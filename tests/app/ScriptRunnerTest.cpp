#include <gtest/gtest.h>

#include <sstream>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "platform/Png.hpp"
#include "support/TempDir.hpp"

namespace {

struct ScriptResult {
    int status;
    std::string out;
    std::string err;
};

ScriptResult runScript(const std::string& script, const std::filesystem::path& data) {
    app::HostConfig config;
    config.dataDir = data;
    config.contentDir = DRESSUP_CONTENT_DIR;
    app::GameHost host(config);
    host.start();
    std::ostringstream out, err;
    std::istringstream in(script);
    const int status = app::ScriptRunner(host, out, err).run(in, "test.script");
    return {status, out.str(), err.str()};
}

}  // namespace

TEST(ScriptRunner, BadLinesStopTheRunNamingTheLineAndTheReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\ndance\n", "test.script:2: unknown command 'dance'"},
        {"# comment\n\ntap NoSuchThing\n", "test.script:3: no object named \"NoSuchThing\""},
        {"tap @NoSuchField\n", "test.script:1: the stage registry has no object field \"NoSuchField\""},
        {"wait soon\n", "test.script:1: SECONDS must be a number, not 'soon'"},
        {"frames 2.5\n", "test.script:1: N must be a whole number"},
        {"tapat 10\n", "test.script:1: expected 'tapat X Y'"},
        {"call MainCamera Camera.Fly\n", "test.script:1: 'MainCamera' has no behaviour Camera with an operation Fly"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const ScriptResult run = runScript(c.script, dir.path());
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "script:\n" << c.script << "said:\n" << run.err;
    }
}

TEST(ScriptRunner, QueryStateAndShotReportTheScene) {
    testsupport::TempDir dir;
    const auto shot = dir / "stage.png";
    const ScriptResult run = runScript("frames 2\nquery BaseBody\nstate -\nshot " + shot.string() + "\nquit\nframes 1\n",
                              dir / "data");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string queryLine;
    std::getline(lines, queryLine);
    const auto query = nlohmann::json::parse(queryLine);
    EXPECT_EQ(query["name"], "BaseBody");
    EXPECT_EQ(query["shown"], true);
    EXPECT_EQ(query["sprite"]["layer"], "Body");
    const std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    const auto state = nlohmann::json::parse(rest);
    EXPECT_TRUE(state.contains("prefs"));
    EXPECT_EQ(state["services"]["quit"], false);  // the state was taken before quit

    std::string error;
    auto picture = platform::loadPng(shot, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
}
