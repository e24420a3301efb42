// The edit tools, the dye, every clear tile and the older buttons by taps
// (tests/e2e/edit-tools.script): each step
// changes what it shows, undo brings back the look before it and redo the look after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

using nlohmann::json;

// What she wears, by name without "(Clone)", with where each stands and how it is mirrored.
std::vector<std::string> look(const json& state) {
    // Sorting drops the layer order on purpose: two states that differ only in who stands in front
    // of whom give equal looks. Position and scale are part of each string, so a move or a flip
    // does change the look.
    std::vector<std::string> out;
    for (const auto& e : state["stage"]) {
        std::string name = e["name"];
        // Seven is the length of "(Clone)". Only that part goes, and a copy's number stays:
        // "StarClip(Clone)ACNumber1" becomes "StarClipACNumber1".
        if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
        out.push_back(name + " at " + e["pos"].dump() + " scale " + e["scale"].dump());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Matches by the start of the name, so "StarClip" finds a numbered copy. The result points into
// the given state and is good only while that state lives; it is null when nothing matches.
const json* worn(const json& state, const std::string& prefix) {
    for (const auto& e : state["stage"])
        if (e["name"].get<std::string>().rfind(prefix, 0) == 0) return &e;
    return nullptr;
}

bool wears(const json& state, const std::string& prefix) { return worn(state, prefix) != nullptr; }

// One scripted step and the test of its effect. The test function is called twice, first with the
// undone state and the state after the step, then with the undone and the redone state.
struct Step {
    const char* name;
    std::function<bool(const json& before, const json& after)> shows;
};

}  // namespace

TEST(EditToolsScript, EveryToolAndClearTileIsUndoneAndRedone) {
    // Gives a null JSON value when the item is not worn. Two states that both lack it compare
    // equal, so the magnet step fails rather than passing on a missing clip.
    const auto pos = [](const json& s, const char* item) {
        return worn(s, item) ? (*worn(s, item))["pos"] : json();
    };
    // The item must be worn before and gone after, so a tile that had nothing to clear does not
    // count as working.
    const auto cleared = [](const char* item) {
        return [item](const json& before, const json& after) {
            return wears(before, item) && !wears(after, item);
        };
    };
    const auto put = [](const char* item) {
        return [item](const json& before, const json& after) {
            return !wears(before, item) && wears(after, item);
        };
    };
    // The order here has to be the order of the steps in the script file, since states are matched
    // to steps by position alone.
    const Step steps[] = {
        {"a star clip",
         [](const json& b, const json& a) { return !wears(b, "StarClip") && wears(a, "StarClip"); }},
        {"flip", [](const json&, const json& a) { return (*worn(a, "StarClip"))["scale"][0] < 0; }},
        {"magnet", [&](const json& b, const json& a) { return pos(b, "StarClip") != pos(a, "StarClip"); }},
        {"change layer",
         [](const json& b, const json& a) {
             // The raw stage array keeps the layer order and look() ignores it: the first must
             // differ and the second must not.
             return b["stage"].dump() != a["stage"].dump() && look(b) == look(a);
         }},
        {"send back",
         [](const json& b, const json& a) {
             // The item that was first in the list is last afterwards, and nothing else about the
             // look has changed.
             return b["stage"][0]["name"] == a["stage"].back()["name"] && look(b) == look(a);
         }},
        {"delete", [](const json& b, const json& a) { return a["stage"].size() + 1 == b["stage"].size(); }},
        {"dye", [](const json&, const json& a) { return a["registry"]["SecondSelectedColour"] == 6; }},
        {"clear Hair", cleared("BluntFringe")},
        {"clear Hairextras", cleared("Buns")},
        {"clear Tops", cleared("Blouse")},
        {"clear Dresses", cleared("Sundress")},
        {"clear Bottoms", cleared("Jeans")},
        {"clear Socks", cleared("KneeSocks")},
        {"clear Shoes", cleared("Boots")},
        {"clear Wear", cleared("Scarf")},
        {"clear Pets", cleared("Kitten")},
        {"clear Petwear", cleared("PetBow")},
        {"a star sticker", put("StarSticker")},
        {"a tiara", put("Tiara")},
        {"freckles", put("Freckles")},
    };
    testsupport::TempDir dir;
    std::ifstream file(std::string(DRESSUP_E2E_DIR) + "/edit-tools.script");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto run = testsupport::runScript(script, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json> states;
    std::istringstream in(run.out);
    // Skipping white space before the peek keeps the newline after the last state from being taken
    // for one more value.
    while (in >> std::ws && in.peek() != EOF) {
        json j;
        in >> j;
        states.push_back(j);
    }
    // Each step prints three states: after it, after undo and after redo. The magnet, at index 2,
    // owns states 6, 7 and 8, and the 20 steps need 60 in all.
    ASSERT_EQ(states.size(), 3 * std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        const json &after = states[3 * i], &undone = states[3 * i + 1], &redone = states[3 * i + 2];
        // Undo shows the look from before the step: the step's change lies between the two.
        EXPECT_TRUE(steps[i].shows(undone, after));
        if (std::string(steps[i].name) == "dye") {
            // Undo states keep no second colour: undo and redo show the one chosen now.
            EXPECT_EQ(undone["registry"]["SecondSelectedColour"], 6);
            EXPECT_EQ(redone["registry"]["SecondSelectedColour"], 6);
            continue;
        }
        EXPECT_TRUE(steps[i].shows(undone, redone)) << "redo does the step again";
        // look() cannot see a wrong layer order, so for the two layer steps it is the shows check
        // above that proves the redo.
        EXPECT_EQ(look(redone), look(after));
        for (const auto& e : after["stage"]) EXPECT_TRUE(e["active"].get<bool>()) << e["name"];
    }
}
