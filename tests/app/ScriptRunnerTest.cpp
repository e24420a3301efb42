/*
 * Plays whole scripts through the runner and judges each run by what it leaves behind: the status,
 * the text on the output and error streams, and once a picture file. Every run gets its own
 * temporary directory, so no saved data passes from one script to the next. The tests that read
 * output depend on its order: each query prints one line of JSON and the state comes last, so they
 * take the queries line by line and parse all that remains as the state. A bad line or a refused
 * tap gives status 1 and an error text, while a completed script gives 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "platform/render/Png.hpp"
#include "settings/Volume.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using testsupport::runScript;
using testsupport::ScriptResult;

TEST(ScriptRunner, BadLinesStopTheRunNamingTheLineAndTheReason) {
    struct Case {
        const char* script;
        // Looked for anywhere in the error text, so the two cases about a refused argument can
        // leave out the script name and line number and check the reason alone.
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\ndance\n", "test.script:2: unknown command 'dance'"},
        {"# comment\n\ntap NoSuchThing\n", "test.script:3: no object named \"NoSuchThing\""},
        {"tap @NoSuchField\n", "test.script:1: the stage registry has no object field \"NoSuchField\""},
        {"wait soon\n", "test.script:1: SECONDS: soon is not a number from 0 to 3600"},
        {"frames 2.5\n", "test.script:1: N: 2.5 is not a whole number from 0 to 216000"},
        {"tapat 10\n", "test.script:1: expected 'tapat X Y'"},
        {"\"\" 5\n", "test.script:1: unknown command ''"},
        {"swipe 400 834 100\n", "test.script:1: expected 'swipe X1 Y1 X2 Y2'"},
        {"swipe 400 834 left 834\n", "test.script:1: X2: left is not a number from -100000 to 100000"},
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
    // A line follows the quit on purpose: the script must still end with status 0. The state is
    // asked for before the shot and the quit, and is the last thing these lines print.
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
    // The parser takes exactly one JSON value and throws on anything but white space after it, so
    // this also shows that the shot and the quit add nothing to the output.
    const auto state = nlohmann::json::parse(rest);
    EXPECT_TRUE(state.contains("prefs"));
    EXPECT_EQ(state["services"]["quit"], false);  // the state was taken before quit

    std::string error;
    // A picture that did not load tests false and leaves its reason in the error string, so the
    // assertion has to come before width and height are read.
    auto picture = platform::loadPng(shot, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
}

TEST(ScriptRunner, DressingByTapsShowsInStateAndQueries) {
    testsupport::TempDir dir;
    // The script must keep its three queries in the order open bubble, closed bubble, flower
    // button, with the state after them, because the lines below tell them apart by position
    // alone.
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
    // Comparing whole vectors checks the order and the count as well as the names, so one item too
    // many, such as sneakers still worn, fails here. The newest copy of the flower stands first:
    // number 3, then 2, then 1.
    EXPECT_EQ(worn,
              (std::vector<std::string>{"Flower(Clone)ACNumber3", "Flower(Clone)ACNumber2",
                                        "Flower(Clone)ACNumber1", "TShirt", "DefaultShort", "DefaultMouth",
                                        "DefaultEyebrows", "DefaultHairBack", "DefaultHair", "DefaultEye"}))
        << "the default look, then what was tapped on; the sneakers came off again with their second tap";
    // The list above holds ten items, and its first entry carries order 10.
    EXPECT_EQ(state["stage"][0]["order"], 10);
    EXPECT_EQ(state["accepts"]["ButtonDelete"], true);
    EXPECT_EQ(state["prefs"]["snapMagnet"], 1);
}

TEST(ScriptRunner, QueriesShowPlaceImageControlsAndFieldsAndStateShowsTheVolumes) {
    testsupport::TempDir dir;
    // The magnet switch is queried twice, before and after the call that moves its slider to 0.
    // These are queries[1] and queries[5], which is how the cases tell the old value 1 from the
    // new value 0.
    const ScriptResult run = runScript(
        "frames 2\n"
        "query SettingsBTN\n"
        "query SettingsMagnetSwitch\n"
        "query ClothingColourBubble\n"
        "query ScriptHolder\n"
        "query BaseBody\n"
        "tap SettingsBTN\n"
        "call SettingsMagnetSwitch Slider.setValue 0\n"
        "query SettingsMagnetSwitch\n"
        "state -\n",
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> queries;
    std::string line;
    // The count is tested before getline, so after six queries no seventh line is taken. Swapping
    // the two conditions would swallow the first line of the state and break its parsing.
    for (int i = 0; i < 6 && std::getline(lines, line); ++i) queries.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(queries.size(), 6u);
    const std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    const auto state = nlohmann::json::parse(rest);
    // Worked out with the game's own conversion from the default volume, so a change of that
    // default moves the expected figure along with it.
    const double kFirstRunDb = game::volumeToDecibels(game::kDefaultVolume);

    struct Case {
        // A reference into the queries vector or to the state. The vector must not grow once the
        // cases are built, since a reallocation would leave these references dangling.
        const nlohmann::json& seen;
        const char* pointer;
        // A braced list of name and value pairs becomes a JSON object, and nullptr becomes JSON
        // null. Numbers compare by value, so 12 and 12.0 are equal.
        nlohmann::json expected;
        const char* why;
    };
    const Case cases[] = {
        {queries[0], "/image", "round_button", "the UI image's picture"},
        {queries[0], "/rect", {{"x", 12}, {"y", 14}, {"w", 62}, {"h", 62}}, "picture pixels at 540 x 960"},
        {queries[1], "/value", 1.0, "the slider stands where the magnet does"},
        {queries[1], "/rect", nullptr, "the settings are closed: not on the picture"},
        {queries[2], "/animator", {{"isOpen", false}}, "the bubble's flags"},
        {queries[2], "/fields/UnderBubbles.speed", 1.0, "a float field"},
        {queries[3], "/fields/ActiveItems.SnappingIsOn", true, "a bool field"},
        {queries[3], "/fields/ActiveItems.SelectedColour", 5, "an int field"},
        {queries[3], "/rect", nullptr, "the registry is drawn nowhere"},
        {queries[5], "/value", 0.0, "the slider moved"},
        {queries[5], "/fields/Slider.value", 0.0, "its field too"},
        {state, "/registry/SnappingIsOn", false, "the magnet followed the slider"},
        {state,
         "/audio",
         {{"MusicVol", kFirstRunDb}, {"SFX_MasterVol", kFirstRunDb}},
         "each exposed volume in dB, a first run's at the sliders' default"},
    };
    for (const Case& c : cases) {
        const nlohmann::json::json_pointer at(c.pointer);
        // A key that holds null still counts as contained, so the cases expecting a null "/rect"
        // demand that the key is written out. The assertion must come first, because reading a
        // missing key from a const value is not allowed.
        ASSERT_TRUE(c.seen.contains(at)) << c.pointer << " missing: " << c.why << "\n" << c.seen.dump();
        EXPECT_EQ(c.seen[at], c.expected) << c.pointer << ": " << c.why;
    }
    // A world sprite's place on the picture: her body, centred, below the top of the picture.
    const auto& body = queries[4]["rect"];
    // An object not on the picture has a null rect, and reading numbers from that would throw.
    ASSERT_TRUE(body.is_object()) << queries[4].dump();
    // The left edge plus half the width is the middle, and 270 is half of the picture's 540. A
    // body at x 170 that is 200 wide would give 170 + 100 = 270.
    EXPECT_NEAR(body["x"].get<float>() + body["w"].get<float>() / 2, 270, 2);
    EXPECT_GT(body["h"].get<float>(), body["w"].get<float>()) << "she stands upright";
    EXPECT_GT(body["y"].get<float>(), 0);
}

// A tap that the hit testing would not give its button stops the run, naming the button and why,
// where it once did nothing and let the script go on as if it had tapped.
TEST(ScriptRunner, ATapItsButtonCannotTakeStopsTheRunSayingWhy) {
    struct Case {
        const char* what;
        const char* lines;
        const char* message;  // empty: the tap reaches its button
    };
    const Case cases[] = {
        {"an item on a page not in view", "tap TopsTab\ntap HoodieBTN\n",
         "test.script:4: cannot tap \"HoodieBTN\": it is not shown: its middle"},
        {"the same item once its page is turned to",
         "tap TopsTab\ntap TopsPageTab2\nwait 0.5\ntap HoodieBTN\n", ""},
        {"the same item once a swipe along the row turns its page",
         "tap TopsTab\nswipe 400 834 100 834\nwait 0.5\ntap HoodieBTN\n", ""},
        {"a tab of the wardrobe slid away", "tap PanelHandle\nwait 1\ntap TopsTab\n",
         "test.script:5: cannot tap \"TopsTab\": it is not shown: its middle"},
        {"an edit button of the side panel slid away", "tap SidePanelHandle\nwait 1\ntap ButtonFlip\n",
         "cannot tap \"ButtonFlip\": it is not shown"},
        {"a tab under the settings", "tap SettingsBTN\ntap TopsTab\n",
         "cannot tap \"TopsTab\": it is not shown there: at "},
        {"undo with nothing to undo", "tap ButtonUndo\n",
         "test.script:3: cannot tap \"ButtonUndo\": it is not interactable"},
        {"a button of a closed card", "tap LeaveYesBTN\n", "object \"LeaveYesBTN\" exists but is not shown"},
        {"a button that does not exist", "tap LeaveMaybeBTN\n", "no object named \"LeaveMaybeBTN\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        // The tutorial is closed before the case's own lines begin. The state is added last, so it
        // prints only when every line before it ran.
        const ScriptResult run = runScript(
            std::string("frames 2\ncall Tutorial Tutorial_PagesScript.Close\n") + c.lines + "state -\n",
            dir.path());
        if (!*c.message) {
            EXPECT_EQ(run.status, 0) << run.err;
            // The opening quote ties the match to the start of a JSON string in the printed state,
            // the only output these scripts have.
            EXPECT_NE(run.out.find("\"Hoodie"), std::string::npos) << "she wears it";
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "the lines after the refused tap do not run";
    }
}
