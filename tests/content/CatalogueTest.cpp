// The wardrobe catalogue is checked when it is read: a value the game does not know is refused
// with a message that names the item, the field and the value, instead of crashing the stage or
// quietly becoming something else.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Catalogue.hpp"
#include "support/TempDir.hpp"

using content::CatalogueError;
using nlohmann::json;

namespace {

// A garment page, a hair page and a pose page: just enough for every kind of reference.
json smallCatalogue() {
    // The text is parsed anew on each call, so every caller gets its own document to alter. Order
    // matters here, because the helpers below reach the entries by index. The values also lean on
    // each other: Tee's companion Cap is a later item of the same tab, Fringe sits on a page of
    // another kind, and Stand already holds pose 0.
    return json::parse(R"({
      "about": "a test wardrobe",
      "categories": [
        {"holder": "TopCategory", "tab": "Tops", "layer": "Tops", "items": [
          {"name": "Tee", "art": "tops/tee", "colour": "shirt", "tint": [240, 140, 170],
           "companion": "Cap", "parts": [{"art": "tops/tee_skin", "layer": "Arms", "skin": true}]},
          {"name": "Coat", "art": "tops/coat", "arm": {"side": "right", "art": "arms/coat_right"}},
          {"name": "Cap", "art": "tops/cap", "accessoryLimit": 3}
        ]},
        {"holder": "HairCategory1", "tab": "Hair", "kind": "piece", "layer": "Hair", "material": "hair",
         "items": [{"name": "Fringe", "art": "hair/fringe", "length": "short"}]},
        {"tab": "Poses", "kind": "pose", "layer": "Arms", "items": [
          {"name": "Stand", "art": "poses/stand", "pose": 0},
          {"name": "Wave", "art": "poses/wave", "pose": 1, "left": "poses/arm_left_wave"}
        ]}
      ]
    })");
}

// These helpers return references into the caller's document, so assigning through them changes
// that document. On a non-const json, operator[] adds a missing key, which lets a case introduce a
// field the catalogue never had, such as "kind" on the Tops page. Moving an entry in
// smallCatalogue without changing the indexes here would make the cases spoil the wrong one.
json& tops(json& c) { return c["categories"][0]; }
json& tee(json& c) { return tops(c)["items"][0]; }
json& coat(json& c) { return tops(c)["items"][1]; }
json& fringe(json& c) { return c["categories"][1]["items"][0]; }
json& wave(json& c) { return c["categories"][2]["items"][1]; }

// Turns the outcome into a string: the error's message when the catalogue is refused, an empty
// string when it is accepted. Only CatalogueError is caught, so an exception of another type
// escapes and fails the test instead of passing as a refusal.
std::string readError(const std::string& text) {
    try {
        content::parseCatalogue(text, "test.json");
    } catch (const CatalogueError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

// Reads the unspoiled catalogue first. The refusal cases below rest on this, since each one blames
// its single change for the error.
TEST(Catalogue, TheSmallCatalogueReadsWithEveryValue) {
    const auto catalogue = content::parseCatalogue(smallCatalogue().dump(), "test.json");
    // Fatal on purpose: the checks that follow index the three categories directly.
    ASSERT_EQ(catalogue.size(), 3u);
    const content::WardrobeItem& t = catalogue[0].items[0];
    EXPECT_EQ(t.colour, "shirt");
    // The tint is optional, so it must be present before the next line dereferences it.
    ASSERT_TRUE(t.tint);
    // The expected red goes through the same byte conversion, so the check needs no rounding
    // tolerance.
    EXPECT_EQ(t.tint->r, platform::Color::bytes(240, 140, 170).r);
    EXPECT_EQ(t.companion, "Cap");
    ASSERT_EQ(t.parts.size(), 1u);
    EXPECT_EQ(t.parts[0].layer, "Arms");
    EXPECT_TRUE(t.parts[0].skin);
    ASSERT_TRUE(catalogue[0].items[1].arm);
    EXPECT_EQ(catalogue[0].items[1].arm->side, "right");
    EXPECT_EQ(catalogue[0].items[2].accessoryLimit, 3);
    // The Tops page in the JSON has no "kind", so this value can only come from the default.
    EXPECT_EQ(catalogue[0].kind, "item") << "a category is a garment page unless it says otherwise";
    EXPECT_EQ(catalogue[1].items[0].length, "short");
    EXPECT_EQ(catalogue[2].items[1].pose, 1);
}

// Each case makes one change to a valid catalogue, then looks for fragments of the message rather
// than its full text, so the wording around them may change while the item, field and value must
// stay.
TEST(Catalogue, BadValuesAreRefusedNamingTheItemTheFieldAndTheValue) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        std::vector<std::string> parts;  // all of them appear in the message
    };
    // Places are counted in two ways in these messages. An item without a name is given by its
    // position from one, so Coat, at index 1, is "item 2", while a garment's parts are counted
    // from zero, as in "parts[0]". Some cases are wrong only in relation to another entry: Coat
    // renamed to "Cap" clashes with the third item, and Wave given pose 0 clashes with Stand.
    const Case cases[] = {
        {"unknown colour kind",
         [](json& c) { tee(c)["colour"] = "purple"; },
         {"item \"Tee\"", "colour \"purple\"", "colour kind"}},
        {"unknown category kind",
         [](json& c) { tops(c)["kind"] = "pieces"; },
         {"tab \"Tops\"", "kind \"pieces\""}},
        {"unknown length class",
         [](json& c) { fringe(c)["length"] = "waist"; },
         {"item \"Fringe\"", "length \"waist\"", "length class"}},
        {"unknown side of a garment's arm",
         [](json& c) { coat(c)["arm"]["side"] = "middle"; },
         {"item \"Coat\"", "arm: side \"middle\"", "left or right"}},
        {"a garment's arm without a side",
         [](json& c) { coat(c)["arm"].erase("side"); },
         {"item \"Coat\"", "arm: side is missing"}},
        {"unknown item layer",
         [](json& c) { tee(c)["layer"] = "Shoes"; },
         {"item \"Tee\"", "layer \"Shoes\"", "drawing layer"}},
        {"unknown part layer",
         [](json& c) { tee(c)["parts"][0]["layer"] = "Skin"; },
         {"item \"Tee\"", "parts[0]", "layer \"Skin\""}},
        {"unknown category layer",
         [](json& c) { tops(c)["layer"] = "Top"; },
         {"tab \"Tops\"", "layer \"Top\""}},
        {"unknown material",
         [](json& c) { c["categories"][1]["material"] = "skin"; },
         {"tab \"Hair\"", "material \"skin\""}},
        {"companion missing from the catalogue",
         [](json& c) { tee(c)["companion"] = "Hat"; },
         {"item \"Tee\"", "companion \"Hat\"", "not an item of the wardrobe"}},
        {"companion that is a hair piece",
         [](json& c) { tee(c)["companion"] = "Fringe"; },
         {"item \"Tee\"", "companion \"Fringe\"", "not another garment"}},
        {"companion that is the item itself",
         [](json& c) { tee(c)["companion"] = "Tee"; },
         {"item \"Tee\"", "companion \"Tee\"", "not another garment"}},
        {"companion that is no text",
         [](json& c) { tee(c)["companion"] = 3; },
         {"item \"Tee\"", "companion 3", "must be a text"}},
        {"companion on a hair piece",
         [](json& c) { fringe(c)["companion"] = "Cap"; },
         {"item \"Fringe\"", "companion \"Cap\"", "only garments"}},
        {"tint out of range",
         [](json& c) {
             // The braces build a JSON array of three numbers. It is dumped without spaces, which
             // is why the expected fragment reads [300,0,0].
             tee(c)["tint"] = {300, 0, 0};
         },
         {"item \"Tee\"", "tint [300,0,0]"}},
        {"tint of two colours",
         [](json& c) {
             // Two plain numbers in braces also become an array; the json type makes an object
             // only when every element is a pair starting with a string.
             tee(c)["tint"] = {1, 2};
         },
         {"item \"Tee\"", "tint [1,2]"}},
        {"misspelt flag",
         [](json& c) { tee(c)["longSleves"] = true; },
         {"item \"Tee\"", "\"longSleves\"", "not a field"}},
        {"flag that is no flag",
         [](json& c) { tee(c)["longSleeves"] = "yes"; },
         {"item \"Tee\"", "longSleeves \"yes\"", "true or false"}},
        {"negative accessory limit",
         [](json& c) { tee(c)["accessoryLimit"] = -1; },
         {"item \"Tee\"", "accessoryLimit -1"}},
        {"item named twice",
         [](json& c) { coat(c)["name"] = "Cap"; },
         {"item \"Cap\"", "used by another item"}},
        {"item without a name",
         [](json& c) { coat(c).erase("name"); },
         {"tab \"Tops\", item 2", "name is missing"}},
        {"item without art", [](json& c) { coat(c).erase("art"); }, {"item \"Coat\"", "art is missing"}},
        {"pose number used twice", [](json& c) { wave(c)["pose"] = 0; }, {"item \"Wave\"", "pose 0"}},
        {"pose without a number",
         [](json& c) { wave(c).erase("pose"); },
         {"item \"Wave\"", "pose is missing"}},
        {"unknown top-level field", [](json& c) { c["categroies"] = json::array(); }, {"\"categroies\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh catalogue for each case keeps one case's damage out of the next.
        json catalogue = smallCatalogue();
        c.spoil(catalogue);
        const std::string message = readError(catalogue.dump());
        // An empty message means the catalogue was accepted. The assertion is fatal, so the
        // remaining cases do not run after it.
        ASSERT_FALSE(message.empty()) << "the bad catalogue was read";
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The file name in it is the one readError passes to the parser.
        EXPECT_EQ(message.rfind("wardrobe test.json: ", 0), 0u) << message;
        for (const std::string& part : c.parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST(Catalogue, FilesThatAreNoCatalogueAreRefused) {
    testsupport::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded below. The text stops inside an open array, so it cannot parse;
    // missing.json is deliberately never created.
    std::ofstream(dir / "broken.json") << "{\"categories\": [";
    struct Case {
        std::filesystem::path file;
        const char* part;
    };
    const Case cases[] = {
        {dir / "missing.json", "cannot read"},
        {dir / "broken.json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            content::loadCatalogue(c.file);
            // Not fatal, so the other file is still tried when this one is wrongly read.
            ADD_FAILURE() << c.file << " was read";
        } catch (const CatalogueError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
            EXPECT_NE(message.find(c.file.string()), std::string::npos) << message;
        }
    }
}

TEST(Catalogue, TheGamesOwnWardrobeReadsClean) {
    try {
        const auto catalogue =
            content::loadCatalogue(std::filesystem::path(DRESSUP_CONTENT_DIR) / "wardrobe.json");
        // A floor on the number of categories, so a nearly empty wardrobe cannot pass merely by
        // containing no errors.
        EXPECT_GT(catalogue.size(), 10u);
    } catch (const CatalogueError& e) {
        FAIL() << e.what();
    }
}
