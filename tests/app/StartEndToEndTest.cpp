// From the first scene, as a player starts the game: the language chosen on the start screen, Play
// behind the loading screen, the tutorial of a first run; and the next run remembering all three.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> runFromTheFirstScene(const std::string& scriptName, const fs::path& data) {
    app::HostConfig config;
    config.dataDir = data;
    config.contentDir = DRESSUP_CONTENT_DIR;
    app::GameHost host(config);
    EXPECT_FALSE(host.start());
    std::ifstream file(fs::path(DRESSUP_E2E_DIR) / scriptName);
    std::ostringstream out, err;
    EXPECT_EQ(app::ScriptRunner(host, out, err).run(file, scriptName), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream printed(out.str());
    std::string pending;
    for (std::string line; std::getline(printed, line);) {
        pending += line + "\n";
        auto value = nlohmann::json::parse(pending, nullptr, false);
        if (value.is_discarded()) continue;
        lines.push_back(std::move(value));
        pending.clear();
    }
    return lines;
}

TEST(StartEndToEnd, KoreanChosenOnTheFirstRunIsTheLanguageOfTheNextWithNoTutorial) {
    testsupport::TempDir dir;
    const auto first = runFromTheFirstScene("start-first-run.script", dir / "data");
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(first[0]["shown"]) << "the chooser is offered on the first run";
    EXPECT_EQ(first[1]["text"], "한국어");
    EXPECT_TRUE(first[2]["shown"]) << "the loading screen is up in the frame of the tap";
    EXPECT_FALSE(first[3]["shown"]) << "and gone once the stage is in";
    EXPECT_TRUE(first[4]["shown"]) << "a first run opens the tutorial";
    EXPECT_FALSE(first[5]["shown"]);
    EXPECT_EQ(first[6]["scene"], "Stage");
    EXPECT_EQ(first[6]["language"], "한국어");

    const auto second = runFromTheFirstScene("start-second-run.script", dir / "data");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_FALSE(second[0]["shown"]) << "the chooser is offered once";
    EXPECT_EQ(second[1]["text"], "한국어");
    EXPECT_FALSE(second[2]["shown"]) << "no tutorial after the first run";
    EXPECT_EQ(second[3]["scene"], "Stage");
    EXPECT_EQ(second[3]["language"], "한국어");
}

}  // namespace
