// Two runs of the game with the save card, played by taps: looks saved into slots on two pages,
// named (one name composed through an input method), loaded back after a reset, one deleted; the
// next run finds the rest as they were, and `dressup inspect` reads the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/SaveFileTools.hpp"
#include "app/ScriptRunner.hpp"
#include "app/ScriptTargets.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// What one play leaves behind: the runner's status, each JSON value it printed in script order,
// and its error text.
struct GameRun {
    int status;
    std::vector<nlohmann::json> lines;
    std::string err;
};

// A file that cannot be opened gives an empty string. For the first script the marker check then
// fails, for the second the count of printed values.
std::string scriptText(const std::string& name) {
    std::ifstream file(fs::path(DRESSUP_E2E_DIR) / name);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Takes the script's text, not its file name, so the test can play only the beginning of a script.
// Each call builds a new host; calls share nothing but the data folder they are given.
GameRun play(const std::string& script, const fs::path& data) {
    app::HostConfig config = testsupport::stageConfig(data);
    app::GameHost host(config);
    host.start();
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = app::ScriptRunner(host, out, err).run(in, "savecard.script");
    GameRun run{status, {}, err.str()};
    std::istringstream lines(out.str());
    std::string pending;
    for (std::string line; std::getline(lines, line);) {
        pending += line + "\n";
        auto value = nlohmann::json::parse(pending, nullptr, false);
        // Queries take one line and states several, so lines gather until they form a whole value.
        // Clearing `pending` afterwards matters: a second value appended to a complete one would
        // not parse.
        if (value.is_discarded()) continue;
        run.lines.push_back(std::move(value));
        pending.clear();
    }
    return run;
}

// Name of the first worn item under the shoe category, or "" when she is barefoot, which is what
// the step after the reset expects.
std::string shoes(const nlohmann::json& state) {
    for (const auto& e : state["stage"])
        if (e["parent"] == "ShoeCategory") return e["name"];
    return "";
}

// Plays three times: a shortened run in a folder of its own, then the full first script and the
// second script on one shared folder. The shortened run must stay apart, or its files could be
// found by the full one.
TEST(SaveCardEndToEnd, SlotsAreSavedNamedLoadedDeletedAndFoundAgain) {
    testsupport::TempDir dir;
    const fs::path data = dir / "data", files = data / "files";
    const std::string first = scriptText("savecard-first-run.script");

    // Up to the tap on the save button, then a moment: nothing is written before the panel is away.
    const std::string marker = "# -- the save is under way";
    // Without the marker, find gives npos and substr would return the whole script, so the early
    // run would play to its end.
    ASSERT_NE(first.find(marker), std::string::npos);
    const GameRun early = play(first.substr(0, first.find(marker)) + "wait 0.3\n", dir / "early");
    ASSERT_EQ(early.status, 0) << early.err;
    // Files are numbered from 0 across pages of three slots: slot 2 of page 3 is (3 - 1) * 3 + 1 =
    // 7. The look goes into the "files" folder, the portrait beside it as "files7.png".
    EXPECT_FALSE(fs::exists(dir / "early" / "files" / "7player.fun"));
    EXPECT_FALSE(fs::exists(dir / "early" / "files7.png"));

    const GameRun one = play(first, data);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(one.lines.size(), 6u);
    // Expected state after one printed value of the first run; `names` holds the three slots of
    // the page in view.
    struct Step {
        const char* name;
        int page;
        std::vector<std::string> names;
        std::string composing, shoes;
    };
    // One row for each printed state, in script order. In the first, the text is still being
    // composed, so it shows in `composing` while the slot's name stays empty. In the last,
    // deleting a slot leaves the shoes she wears alone.
    const Step steps[] = {
        {"composing the first name", 1, {"", "", ""}, "すてき", "Boots"},
        {"three named", 1, {"すてき", "", "Spare"}, "", "Boots"},
        {"after the reset", 1, {"すてき", "", "Spare"}, "", ""},
        {"slot 1 loaded", 1, {"すてき", "", "Spare"}, "", "Boots"},
        {"slot 2 of page 3 loaded", 3, {"", "Sneaker day", ""}, "", "Sneakers"},
        {"slot 3 deleted", 1, {"すてき", "", ""}, "", "Sneakers"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        const nlohmann::json& player = one.lines[i]["player"];
        EXPECT_EQ(player["CurrentPage"], steps[i].page);
        EXPECT_EQ(player["names"], nlohmann::json(steps[i].names));
        EXPECT_EQ(player["composing"], steps[i].composing);
        EXPECT_EQ(shoes(one.lines[i]), steps[i].shoes);
    }
    for (const char* kept : {"0player.fun", "7player.fun"}) EXPECT_TRUE(fs::exists(files / kept)) << kept;
    EXPECT_TRUE(fs::exists(data / "files0.png"));
    EXPECT_TRUE(fs::exists(data / "files7.png"));
    // Slot 3 of page 1 has number 2; deleting it must remove both its look and its portrait.
    EXPECT_FALSE(fs::exists(files / "2player.fun"));
    EXPECT_FALSE(fs::exists(data / "files2.png"));

    // The new host has only the files in `data` to go by, so names and portraits seen here were
    // really stored.
    const GameRun two = play(scriptText("savecard-second-run.script"), data);
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_EQ(two.lines.size(), 6u);
    EXPECT_EQ(two.lines[0]["player"]["names"], nlohmann::json({"すてき", "", ""}));
    EXPECT_EQ(two.lines[1]["shown"], true) << "slot 1's portrait";
    EXPECT_EQ(two.lines[2]["shown"], false) << "the deleted slot has none";
    EXPECT_EQ(two.lines[3]["acceptsTaps"], false) << "nor a look to load";
    EXPECT_EQ(two.lines[4]["player"]["names"], nlohmann::json({"", "Sneaker day", ""}));
    EXPECT_EQ(two.lines[5]["shown"], true) << "slot 2 of page 3's portrait";

    for (const char* file : {"7player.fun", "playerdatatext.fun"}) {
        SCOPED_TRACE(file);
        std::ostringstream out, err;
        ASSERT_EQ(app::inspectSaveFile((files / file).string(), out, err), 0) << err.str();
        const auto json = nlohmann::json::parse(out.str());
        // The slot's file keeps the look, by item name; the other keeps the names of all slots in
        // one list, where index 7 is again slot 2 of page 3.
        if (std::string(file) == "7player.fun")
            EXPECT_TRUE(json["fields"]["itemPos"].contains("Sneakers"));
        else
            EXPECT_EQ(json["fields"]["SavedFileText"][7], "Sneaker day");
    }
}

// A name still being composed when the player leaves the field is the name they meant: a tap on
// Save, on another slot's name or on the card's close button keeps it, in the field and the file.
TEST(SaveCardEndToEnd, ANameBeingComposedIsKeptHoweverThePlayerLeavesTheField) {
    struct Case {
        const char* name;
        const char* tap;
    };
    const Case cases[] = {
        {"Save", "SlotSave1"},
        {"another slot's name", "SlotName2"},
        {"the card's close button", "SaveCardClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const GameRun run =
            play(std::string("frames 2\ntap TutorialClose\ntap SaveBTN\nwait 1\ntap SlotName1\n") +
                     "compose すてき\ntap " + c.tap + "\nwait 2.2\nstate -\n",
                 dir.path() / "data");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(run.lines[0]["player"]["names"][0], "すてき");
        EXPECT_EQ(run.lines[0]["player"]["composing"], "");
        std::ostringstream out, err;
        ASSERT_EQ(
            app::inspectSaveFile((dir.path() / "data" / "files" / "playerdatatext.fun").string(), out, err),
            0)
            << err.str();
        EXPECT_EQ(nlohmann::json::parse(out.str())["fields"]["SavedFileText"][0], "すてき");
    }
}

// A slot record that holds no items (edited by hand, or written by another program) loads her in
// her default face and hair, as a reset leaves her, never without eyes, mouth or hair.
TEST(SaveCardEndToEnd, ARecordWithoutItemsLoadsTheDefaultFaceAndHair) {
    testsupport::TempDir dir;
    const fs::path data = dir.path() / "data", file = data / "files" / "0player.fun";
    const GameRun saved =
        play("frames 2\ntap TutorialClose\ntap SaveBTN\nwait 1\ntap SlotSave1\nwait 2.2\nstate -\n", data);
    ASSERT_EQ(saved.status, 0) << saved.err;
    std::ostringstream out, err;
    ASSERT_EQ(app::inspectSaveFile(file.string(), out, err), 0) << err.str();
    auto record = nlohmann::json::parse(out.str());
    for (const char* table : {"itemPos", "storedValues", "savedflip"})
        record["fields"][table] = nlohmann::json::object();
    const fs::path edited = dir.path() / "edited.json";
    std::ofstream(edited) << record.dump();
    ASSERT_EQ(app::packSaveFile(edited.string(), file.string(), err), 0) << err.str();

    const GameRun loaded = play("frames 2\ntap SaveBTN\nwait 1\ntap SlotLoad1\nwait 2.2\nstate -\n", data);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    ASSERT_EQ(loaded.lines.size(), 1u);
    std::multiset<std::string> before, after;
    for (const auto& e : saved.lines[0]["stage"]) before.insert(e["name"].get<std::string>());
    for (const auto& e : loaded.lines[0]["stage"]) after.insert(e["name"].get<std::string>());
    before.erase("DefaultShort");  // not a face or hair piece: the record says she wears no bottom
    EXPECT_EQ(after, before) << "the default face and hair, as a fresh stage wears them";
}

}  // namespace

// A name far longer than a player can type (a labels file written elsewhere) shows in its field
// and nowhere else: drawn small to fit, it once ran on across the other slots' names.
TEST(SaveCardEndToEnd, ANameTooLongForItsFieldStaysInsideIt) {
    testsupport::TempDir dir;
    app::GameHost host(testsupport::stageConfig(dir.path() / "data"));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    app::ScriptRunner runner(host, out, err);
    for (const char* line : {"frames 2", "tap TutorialClose", "tap SaveBTN", "wait 1"}) runner.step(line);
    auto picture = [&] {
        host.renderer().forceCompose();
        return platform::Image(host.renderer().frame());
    };
    const platform::Image before = picture();
    platform::SceneObject* field = app::resolveTarget(host, "SlotName1");
    field->get<platform::InputField>()->setTextWithoutNotify(std::string(1024, 'W'));
    runner.step("frames 1");
    const platform::Image after = picture();
    const platform::Rect r = field->get<platform::RectTransform>()->screenRect();
    int inside = 0, outside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const auto a = before.pixel(x, y), b = after.pixel(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
            // A pixel the field's edge crosses counts as the field's.
            const bool in = x + 1 > r.x && x < r.x + r.w && y + 1 > r.y && y < r.y + r.h;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 200) << "the name shows in its field";
    EXPECT_EQ(outside, 0) << "and nowhere else; the field is " << r.x << ", " << r.y << ", " << r.w << " x "
                          << r.h;
}
