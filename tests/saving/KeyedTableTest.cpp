// The outfit tables hold a file's keys: keys chosen to share one std::hash (as a hostile file's
// can) must still be found in a few steps, however the table is filled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "saving/KeyedTable.hpp"
#include "support/CollidingKeys.hpp"

using game::IntTable;

namespace {

// Far above what a table at most a quarter full reaches by chance, far below a shared slot.
constexpr std::size_t kShortSearch = 64;

const std::vector<std::string>& sharedHashKeys() {
    static const std::vector<std::string> keys = testsupport::collidingKeys(100000);
    return keys;
}

}  // namespace

TEST(KeyedTable, KeysSharingOneStdHashAreEachFoundInAFewSteps) {
    const auto& keys = sharedHashKeys();
    // The fixture is what it claims: every key has the first one's std::hash.
    const std::size_t one = std::hash<std::string_view>()(keys.front());
    for (const std::string& k : keys) ASSERT_EQ(std::hash<std::string_view>()(k), one) << k;

    struct Case {
        const char* name;
        std::function<void(IntTable&, const std::string&, int)> add;
    };
    const Case cases[] = {
        {"new keys from a file, unsearched",
         [](IntTable& t, const std::string& k, int v) { t.addNew(k, v); }},
        {"keys set one by one", [](IntTable& t, const std::string& k, int v) { t.set(k, v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntTable table;
        table.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) c.add(table, keys[i], static_cast<int>(i));
        ASSERT_EQ(table.size(), keys.size());
        EXPECT_LE(table.longestSearch(), kShortSearch);
        for (std::size_t i = 0; i < keys.size(); i += 997) {
            const int* found = table.find(keys[i]);
            ASSERT_NE(found, nullptr) << keys[i];
            EXPECT_EQ(*found, static_cast<int>(i));
        }
        EXPECT_EQ(table.find("Item0"), nullptr);  // the hash they share, but not their text
    }
}
