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
#include "menus/LoadingScreen.hpp"
#include "menus/SceneTransitioner.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Label.hpp"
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

std::string activeName(app::GameHost& host) {
    return host.engine().activeScene() ? host.engine().activeScene()->name() : "";
}

// Play as a window plays it: the stage's art loads on other threads while the loading screen's
// frames go on. Whenever the art is done, the stage comes in with every piece drawn: no shown
// sprite lacks its picture, and its first frame is the first frame of the stage built at once. The
// bar and its percentage only climb on the way.
TEST(StartEndToEnd, PlayBringsTheStageInWholeBehindABarThatOnlyClimbs) {
    testsupport::TempDir dir;
    app::HostConfig config;
    config.dataDir = dir / "data";
    config.contentDir = DRESSUP_CONTENT_DIR;
    config.framesWaitForLoads = false;
    app::GameHost host(config);
    ASSERT_FALSE(host.start());
    for (int i = 0; i < 6 && activeName(host) != "Start"; ++i) host.frame();
    ASSERT_EQ(activeName(host), "Start");
    // The first run's language chooser and the tutorial's first page are left as they open.
    host.frame();
    host.engine().activeScene()->find("PlayBTN")->get<game::SceneTransitioner>()->Transition();
    const game::LoadingScreen* loading = game::LoadingScreen::Instance(&host.engine());
    ASSERT_NE(loading, nullptr);
    float bar = 0;
    int percent = 0;
    int frames = 0;
    for (; frames < 2000 && activeName(host) != "Stage"; ++frames) {
        // However slow the art, a few hundred frames on the rest comes frame by frame.
        if (frames == 300) host.engine().scenes().setFramesWaitForBackgroundWork(true);
        host.frame();
        if (!loading->isLoading) continue;
        const float nowBar = loading->barFill->localScale().x;
        const int nowPercent = std::stoi(loading->percentLoadedText->get<platform::Label>()->text());
        EXPECT_GE(nowBar, bar) << "frame " << frames;
        EXPECT_GE(nowPercent, percent) << "frame " << frames;
        bar = nowBar;
        percent = nowPercent;
    }
    ASSERT_EQ(activeName(host), "Stage");
    EXPECT_GT(percent, 0);
    EXPECT_LE(percent, 90) << "never past the build's share before the switch";

    host.frame();
    for (const platform::SpriteRenderer* r : host.engine().activeScene()->findAll<platform::SpriteRenderer>())
        if (r->object()->activeInHierarchy() && r->enabled()) {
            EXPECT_TRUE(r->sprite().image) << r->object()->name() << " is shown without its picture";
        }
    host.renderer().forceCompose();
    const platform::Image& first = host.renderer().frame();
    // The same stage built at once, as a start on it builds it, at its first frame.
    app::HostConfig direct = config;
    direct.dataDir = dir / "direct";
    direct.scene = "Stage";
    app::GameHost reference(direct);
    ASSERT_FALSE(reference.start());
    reference.frame();
    reference.renderer().forceCompose();
    const platform::Image& expected = reference.renderer().frame();
    ASSERT_EQ(first.width(), expected.width());
    ASSERT_EQ(first.height(), expected.height());
    int differ = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) differ += first.row(y)[x] != expected.row(y)[x];
    EXPECT_EQ(differ, 0) << "pixels of the stage's first frame unlike those of the stage built at once";
}

}  // namespace
