#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "platform/render/Png.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using testsupport::runScript;
using testsupport::ScriptResult;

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
        {"call MainCamera Camera.Fly\n",
         "test.script:1: 'MainCamera' has no behaviour Camera with an operation Fly"},
        {"call SettingsMagnetSwitch Slider.setValue loud\n", "cannot take the argument 'loud'"},
        {"call SettingsMagnetSwitch Slider.setValue 0.5x\n", "cannot take the argument '0.5x'"},
        {"call MainCamera Slider.setValue 1\n",
         "test.script:1: 'MainCamera' has no behaviour Slider (it has: Camera)"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const ScriptResult run = runScript(c.script, dir.path());
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "script:\n"
                                                              << c.script << "said:\n"
                                                              << run.err;
    }
}

TEST(ScriptRunner, QueryStateAndShotReportTheScene) {
    testsupport::TempDir dir;
    const auto shot = dir / "stage.png";
    const ScriptResult run = runScript(
        "frames 2\nquery BaseBody\nstate -\nshot " + shot.string() + "\nquit\nframes 1\n", dir / "data");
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

TEST(ScriptRunner, DressingByTapsShowsInStateAndQueries) {
    testsupport::TempDir dir;
    std::ifstream file(std::string(DRESSUP_E2E_DIR) + "/dressing.script");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const ScriptResult run = runScript(script, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string open, closed, flowerButton;
    std::getline(lines, open);
    std::getline(lines, closed);
    std::getline(lines, flowerButton);
    EXPECT_EQ(nlohmann::json::parse(open)["shown"], true) << "the top's colour choices show";
    EXPECT_EQ(nlohmann::json::parse(closed)["shown"], false) << "a touch on the stage closes the bubble";
    EXPECT_EQ(nlohmann::json::parse(flowerButton)["acceptsTaps"], false) << "three copies, then no more";
    const std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    const auto state = nlohmann::json::parse(rest);
    std::vector<std::string> worn;
    for (const auto& e : state["stage"]) worn.push_back(e["name"]);
    EXPECT_EQ(worn,
              (std::vector<std::string>{"Flower(Clone)ACNumber3", "Flower(Clone)ACNumber2",
                                        "Flower(Clone)ACNumber1", "TShirt(Clone)", "DefaultShort(Clone)",
                                        "DefaultMouth(Clone)", "DefaultEyebrows(Clone)",
                                        "DefaultHairBack(Clone)", "DefaultHair(Clone)", "DefaultEye(Clone)"}))
        << "the default look, then what was tapped on; the sneakers came off again with their second tap";
    EXPECT_EQ(state["stage"][0]["order"], 10);
    EXPECT_EQ(state["accepts"]["ButtonDelete"], true);
    EXPECT_EQ(state["prefs"]["snapMagnet"], 1);
}
