// Dragging items on the real stage through the script runner: the delete bar, the magnet and the
// items it leaves alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// The delete bar's centre and a spot on the stage beside the girl, in picture pixels (540 x 960).
constexpr const char* kBar = "270 589";
constexpr const char* kBeside = "450 250";

// Reads one JSON value per line until a line holding only "{", which opens a state spread over
// many lines. Everything after that is parsed as one value, so a script read this way may print
// one such state, and only as its last output.
std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line, rest;
    while (std::getline(in, line)) {
        if (line == "{") {  // a multi-line state follows: the rest of the output
            // The brace has already been taken from the stream and is put back in front of the
            // rest.
            rest = line + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
            lines.push_back(nlohmann::json::parse(rest));
            break;
        }
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Keeps the order of the stage list, so front() is the item at its head.
std::vector<std::string> worn(const nlohmann::json& state) {
    std::vector<std::string> names;
    for (const auto& e : state["stage"]) names.push_back(e["name"]);
    return names;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(Dragging, DroppingOnTheDeleteBarTakesTheItemOffAndShortsComeBack) {
    // To the bar's point, and onto the bar wherever it shows once the drag has begun.
    for (const std::string bar : {kBar, "onto DeleteBtnDrag"}) {
        SCOPED_TRACE(bar);
        testsupport::TempDir dir;
        // The shirt is queried after its drag, while the shorts are judged from the state at the
        // end; that makes the two values expected below.
        const auto run =
            testsupport::runScript("frames 2\ntap TopsTab\ntap TShirtBTN\ndrag TShirt " + bar +
                                       "\nquery TShirt\ndrag DefaultShort " + bar + "\nstate -\n",
                                   dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = jsonLines(run.out);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["shown"], false);
        const auto names = worn(lines[1]);
        EXPECT_FALSE(contains(names, "TShirt"));
        EXPECT_EQ(names.front(), "DefaultShort") << "removing the shorts puts the default shorts back on";
        EXPECT_EQ(lines[1]["stage"][0]["active"], true) << "and they show";
        // One sound for the shirt and one for the shorts.
        EXPECT_EQ(lines[1]["services"]["sounds"]["Sound_Bin"], 2);
    }
}

TEST(Dragging, TheMagnetSnapsItemsHomeButLeavesAccessoryCopiesAndPetsWhereTheyFall) {
    struct Case {
        const char* tab;
        const char* page;  // the page tab to turn to, or ""
        const char* button;
        const char* item;
        bool staysWhereDropped;
    };
    const Case cases[] = {
        {"TopsTab", "", "TShirtBTN", "TShirt", false},
        {"ExtrasTab", "", "FlowerBTN", "Flower(Clone)ACNumber1", true},
        {"PetsTab", "PetsPageTab2", "HandbagBTN", "Handbag", true},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        // The pauses stand after the tab and again after the page tab; a case without a page needs
        // just the first.
        const std::string turn =
            *c.page ? std::string("\nwait 0.6\ntap ") + c.page + "\nwait 0.6" : "\nwait 0.6";
        // The item is queried on both sides of the drag, so its positions can be compared without
        // knowing the home place in numbers.
        const auto run = testsupport::runScript(std::string("frames 2\ntap ") + c.tab + turn + "\ntap " +
                                                    c.button + "\nquery " + c.item + "\ndrag " + c.item +
                                                    " " + kBeside + "\nquery " + c.item + "\n",
                                                dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = jsonLines(run.out);
        ASSERT_EQ(lines.size(), 2u);
        const bool moved = lines[0]["localPosition"] != lines[1]["localPosition"];
        EXPECT_EQ(moved, c.staysWhereDropped) << c.item;
        // A drop beside the girl must not take the item off, whether or not the magnet moved it.
        EXPECT_EQ(lines[1]["shown"], true) << c.item;
    }
}

TEST(Reset, TheClearButtonBringsBackTheDefaultLookAndRestartsAccessoryNumbers) {
    testsupport::TempDir dir;
    const auto run = testsupport::runScript(
        "frames 2\ntap HairTab\ntap HairPageTab2\nwait 0.5\ntap CurlyTopBTN\ntap TopsTab\ntap TShirtBTN\ntap "
        "ExtrasTab\ntap StarClipBTN\n"
        "tap StarClipBTN\ntap ClearBTN\ntap ResetYesBTN\nstate -\ntap StarClipBTN\nstate -\n",
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = run.out;
    // The output holds two multi-line states, which jsonLines() would read as one value. The
    // search starts at 1, past the first state's own brace, and finds the line that opens the
    // second.
    const auto second = out.find("\n{", 1);
    ASSERT_NE(second, std::string::npos);
    const auto afterReset = nlohmann::json::parse(out.substr(0, second));
    // The whole list is compared, order included, so a leftover shirt, hair or clip would fail
    // here too.
    EXPECT_EQ(worn(afterReset), (std::vector<std::string>{"DefaultShort", "DefaultMouth", "DefaultEyebrows",
                                                          "DefaultHairBack", "DefaultHair", "DefaultEye"}));
    EXPECT_EQ(afterReset["registry"]["SelectedColour"], 5);
    EXPECT_EQ(afterReset["registry"]["defaultShirtToggle"], true);
    // The extra 1 skips the newline that the search matched.
    const auto afterTap = nlohmann::json::parse(out.substr(second + 1));
    // The clip button was tapped twice before the reset, so a count that simply went on would give
    // a higher number.
    EXPECT_EQ(worn(afterTap).front(), "StarClip(Clone)ACNumber1") << "copies are numbered from 1 again";
}
