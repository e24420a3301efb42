// End to end, at a phone's two common sizes: a swipe brings a wardrobe tab's second page into
// view, and an item from it goes on with a tap.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

TEST(PagesScript, ASwipeShowsTheSecondPageAndItsItemGoesOn) {
    struct Case {
        const char* script;
        int width, height;
    };
    const Case cases[] = {{"pages-540.script", 540, 960}, {"pages-1080.script", 1080, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::TempDir dir;
        app::HostConfig config = testsupport::stageConfig(dir.path());
        config.width = c.width;
        config.height = c.height;
        app::GameHost host(config);
        host.start();
        std::ifstream file(std::string(DRESSUP_E2E_DIR) + "/" + c.script);
        std::ostringstream out, err;
        ASSERT_EQ(app::ScriptRunner(host, out, err).run(file, c.script), 0) << err.str();
        std::istringstream lines(out.str());
        std::vector<nlohmann::json> queries;
        std::string line;
        for (int i = 0; i < 3 && std::getline(lines, line); ++i)
            queries.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(queries.size(), 3u);
        const std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
        const auto state = nlohmann::json::parse(rest);
        EXPECT_EQ(queries[0]["fields"]["PanelOpener.Panel1Closed"], false) << "the panel stayed open";
        EXPECT_EQ(queries[1]["fields"]["PageSwiper.CurrentPage"], 2) << "the swipe changed the page";
        EXPECT_EQ(queries[2]["shown"], true) << "the button shows its item is worn";
        bool worn = false;
        // Recording the change names the instance after its template.
        for (const auto& e : state["stage"]) worn = worn || e["name"] == "MermaidTail";
        EXPECT_TRUE(worn) << "the second page's item is on her";
    }
}
