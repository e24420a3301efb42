// The JSON that `pack` reads: its objects keep their order, a member given twice keeps its first
// place and its last value, and a table of any size has each member placed in a few comparisons.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "saving/RecordJson.hpp"

using nlohmann::ordered_json;

namespace {

// A slot's JSON whose stored values are `entries` items, then `extra` as given.
std::string slotJson(int entries, const std::string& extra = "") {
    std::string text = R"({"class": "PlayerData", "fields": {"storedValues": {)";
    for (int k = 0; k < entries; ++k)
        text += (k ? ", \"Item" : "\"Item") + std::to_string(k) + "\": " + std::to_string(k);
    return text + extra + "}}}";
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(RecordJson, ReadsObjectsOfAnySizeWithAFewComparisonsAMember) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t members;  // of the stored values
        std::string lastKey;
        int lastValue;
    };
    const Case cases[] = {
        {"a look of a few items", slotJson(5), 5, "Item4", 4},
        {"a table of 80,000 entries", slotJson(80000), 80000, "Item79999", 79999},
        {"a key given again after 80,000 others keeps its place",
         slotJson(80000, R"(, "Item0": -1, "Item79999": -2)"), 80000, "Item79999", -2},
        {"a key given again in a small object", slotJson(3, R"(, "Item0": -1)"), 3, "Item2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        std::size_t longest = 0;
        auto json = game::readJson(bytesOf(c.text), &why, &longest);
        ASSERT_TRUE(json) << why;
        const ordered_json& table = (*json)["fields"]["storedValues"];
        ASSERT_EQ(table.size(), c.members);
        EXPECT_EQ(table.begin().key(), "Item0");
        EXPECT_EQ(std::prev(table.end()).key(), c.lastKey);
        EXPECT_EQ(std::prev(table.end()).value(), c.lastValue);
        if (c.text.find("\"Item0\": -1") != std::string::npos) {
            EXPECT_EQ(table.begin().value(), -1);
        }
        EXPECT_LE(longest, 64u);
        // What the library's own reader makes of it, but for the time it takes.
        if (c.members <= 5) {
            EXPECT_EQ(*json, ordered_json::parse(c.text));
        }
    }
}

TEST(RecordJson, RefusesTextThatIsNotJsonWithTheReason) {
    const char* texts[] = {"", "{", R"({"a": 1,})", R"(["\udc00"])", "{} {}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(game::readJson(bytesOf(text), &why));
        EXPECT_NE(why.find("parse error"), std::string::npos) << why;
    }
}
