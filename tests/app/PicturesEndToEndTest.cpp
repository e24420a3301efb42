// Two runs of the real game on one data folder: pictures to the gallery and the opener, volumes
// that survive the restart, the rating card once the play time of both runs is enough, and Leave.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Storage.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// Outcome of one finished play. The host is gone by the time a test reads it, so later checks use
// these values and the files left on disk.
struct GameRun {
    int status;
    std::vector<nlohmann::json> lines;  // every line printed, as JSON
    std::string err;
};

GameRun runScript(std::istream& script, const std::string& scriptName, const fs::path& data,
                  const fs::path& pictures) {
    app::HostConfig config = testsupport::stageConfig(data);
    config.picturesDir = pictures;
    app::GameHost host(config);
    host.start();
    std::ostringstream out, err;
    const int status = app::ScriptRunner(host, out, err).run(script, scriptName);
    GameRun run{status, {}, err.str()};
    // Queries print one line, the state several: a value ends where the lines so far parse.
    std::istringstream lines(out.str());
    std::string pending;
    for (std::string line; std::getline(lines, line);) {
        pending += line + "\n";
        auto value = nlohmann::json::parse(pending, nullptr, false);
        if (value.is_discarded()) continue;
        run.lines.push_back(std::move(value));
        pending.clear();
    }
    return run;
}

GameRun runGame(const std::string& scriptName, const fs::path& data, const fs::path& pictures) {
    std::ifstream file(fs::path(DRESSUP_E2E_DIR) / scriptName);
    return runScript(file, scriptName, data, pictures);
}

// A read that yields no value becomes an empty vector; the test loads the picture through
// expectStageOnly before it first relies on these bytes.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    return platform::readFileBytes(file, 64 << 20).value_or(std::vector<std::uint8_t>{});
}

// The picture shows the stage alone: where the camera button and the wardrobe stand, the stage.
void expectStageOnly(const fs::path& file) {
    // Both pictures go through the same checks, so the trace names the one that failed. An ASSERT
    // here leaves only this function, and the test goes on.
    SCOPED_TRACE(file.string());
    std::string why;
    const auto picture = platform::loadPng(file, &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // Samples every seventh pixel both ways, x up to 539 and y up to 959, so the last column and
    // row are included. The ASSERT stops at the first transparent sample instead of reporting
    // thousands.
    for (int y = 0; y < picture->height(); y += 7)
        for (int x = 0; x < picture->width(); x += 7) ASSERT_EQ(picture->pixel(x, y).a, 255) << "no alpha";
    const auto button = picture->pixel(205, 786);  // the camera button's centre in the picture mode
    // Fails only when all three channels exceed 240, so a tinted or darker stage pixel passes.
    EXPECT_FALSE(button.r > 240 && button.g > 240 && button.b > 240) << "the white camera button is hidden";
}

TEST(PicturesEndToEnd, TwoRunsTakeKeepAndShareThemAndRememberTheSettings) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data", pictures = dir / "Pictures";
    const fs::path first = pictures / "DressUp" / "Image.png", second = pictures / "DressUp" / "Image 1.png";

    const GameRun one = runGame("pictures-first-run.script", data, pictures);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(one.lines.size(), 2u);
    EXPECT_EQ(one.lines[0]["shown"], false) << "45 seconds are not enough for the rating card";
    const auto& state = one.lines[1];
    EXPECT_EQ(state["services"]["pictures"].size(), 1u);
    ASSERT_EQ(state["services"]["shared"].size(), 1u);
    EXPECT_TRUE(fs::exists(state["services"]["shared"][0]["path"].get<std::string>()));
    EXPECT_EQ(state["services"]["sounds"]["BTN_camera"], 1) << "the shutter";
    EXPECT_EQ(state["services"]["sounds"]["Music"], 1) << "the music plays, once, looping";
    // The expected level is the slider's 0.3 in decibels: 20 * log10(0.3) is about -10.46.
    EXPECT_NEAR(state["audio"]["MusicVol"].get<double>(), 20 * std::log10(0.3), 0.01);
    expectStageOnly(first);
    // Must be read before the second run, which takes another picture into the same folder; the
    // comparison further down shows it was not overwritten.
    const auto firstBytes = bytesOf(first);

    const GameRun two = runGame("pictures-second-run.script", data, pictures);
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_EQ(two.lines.size(), 5u) << "Leave ended the run before its last line";
    EXPECT_FLOAT_EQ(two.lines[0]["value"].get<float>(), 0.3f) << "the music volume came back";
    EXPECT_FLOAT_EQ(two.lines[1]["value"].get<float>(), 0.5f);
    EXPECT_EQ(two.lines[2]["shown"], true) << "about 80 seconds over two runs";
    EXPECT_EQ(two.lines[3]["shown"], false) << "the rate button closes the card";
    const auto& later = two.lines[4];
    EXPECT_NEAR(later["audio"]["SFX_MasterVol"].get<double>(), 20 * std::log10(0.5), 0.01);
    ASSERT_EQ(later["services"]["links"].size(), 1u);
    EXPECT_TRUE(later["services"]["links"][0].get<std::string>().starts_with("https://"));
    EXPECT_EQ(bytesOf(first), firstBytes) << "the first picture is unchanged";
    expectStageOnly(second);

    // Reads the file afresh after both hosts are gone, so the values come from disk and not from a
    // running game.
    const platform::Prefs kept(data / "prefs.json");
    // The first run's 45 seconds alone would fall short of 70, so the total must have been carried
    // into the second run.
    EXPECT_GE(kept.getInt("PlayedTime"), 70);
    EXPECT_LE(kept.getInt("PlayedTime"), 80);
    EXPECT_EQ(kept.getInt("RateOurApp.nevershowthisagain"), 1);
}

// A picture holds the stage and the girl alone: the first run's tutorial over the stage and the
// sparkle of a copy just made are not in it, whatever else shows.
TEST(PicturesEndToEnd, APictureHoldsTheStageAloneWhateverOverlaysShow) {
    struct Pair {
        const char* name;
        std::string with, without;  // scripts whose pictures must be the same, pixel for pixel
    };
    const std::string camera = "tap PictureModeBTN\ntap BTN_camera\nwait 1.5\n";
    const std::string copy = "frames 2\ntap TutorialClose\ntap ExtrasTab\nwait 0.6\ntap FlowerBTN\n";
    const std::string takeNow = "call BTN_camera BTN_TakeScreenshot.OnSaveScreenshotPress\nwait 1.5\n";
    const Pair pairs[] = {
        {"the first run's tutorial", "frames 2\n" + camera, "frames 2\ntap TutorialClose\n" + camera},
        {"a new copy's sparkle", copy + takeNow, copy + "wait 1\n" + takeNow},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        std::optional<platform::Image> shots[2];
        for (int k = 0; k < 2; ++k) {
            testsupport::TempDir dir;
            std::istringstream script(k == 0 ? p.with : p.without);
            const GameRun run = runScript(script, p.name, dir / "data", dir / "Pictures");
            ASSERT_EQ(run.status, 0) << run.err;
            std::string why;
            shots[k] = platform::loadPng(dir / "Pictures" / "DressUp" / "Image.png", &why);
            ASSERT_TRUE(shots[k]) << why;
        }
        ASSERT_EQ(shots[0]->width(), shots[1]->width());
        ASSERT_EQ(shots[0]->height(), shots[1]->height());
        int differ = 0;
        for (int y = 0; y < shots[0]->height(); ++y)
            for (int x = 0; x < shots[0]->width(); ++x)
                differ += !(shots[0]->pixel(x, y) == shots[1]->pixel(x, y));
        EXPECT_EQ(differ, 0) << "pixels that differ";
    }
}

}  // namespace
