/*
 * Checks a typed key-value store kept in one JSON file. What is set and saved must come back
 * through a second Prefs built on the same path, so the values have passed through the file and
 * not just through memory. Other tests plant damaged bytes first, or make a save fail, and then
 * look into the folder to see which bytes ended up under which name. Log lines are caught in a
 * memory sink, since refused values and unreadable files show themselves there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/system/FileTestSupport.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Storage.hpp"

namespace {

using namespace file_test;
using platform::LogLevel;
using platform::Prefs;
namespace fs = std::filesystem;
using namespace std::string_literals;

// The framework builds a new fixture for each test, so each one starts with its own folder and no
// prefs.json in it.
class PrefsFile : public ::testing::Test {
   protected:
    // Gives the name a bad file is moved to: aside(0) is prefs.json.unreadable and aside(3) is
    // prefs.json.unreadable-3. The += appends to the file name itself, where / would add a path
    // component.
    fs::path aside(int n = 0) const {
        fs::path p = file;
        p += n == 0 ? ".unreadable"s : ".unreadable-" + std::to_string(n);
        return p;
    }
    // Must stay declared before file, whose initializer uses it.
    TempDir temp;
    fs::path file = temp / "prefs.json";
};

TEST_F(PrefsFile, EveryValueComesBackFromTheFileExactly) {
    // Values that a short decimal form would spoil: the largest, the smallest normal and the
    // smallest subnormal float, a negative zero, and 16777216, which is 2^24, beyond which floats
    // skip whole numbers.
    const float floats[] = {0.1f,    3.14159274f,  1.0f / 3.0f, -0.0f,        FLT_MIN,
                            FLT_MAX, FLT_TRUE_MIN, 16777216.0f, -123456.789f, 3.0f};
    const std::string text = "Ça va? 日本語 👗 \"quoted\" \\ line\nbreak\ttab";
    {
        Prefs prefs(file);
        prefs.setInt("int.min", INT_MIN);
        prefs.setInt("int.max", INT_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            prefs.setFloat("float." + std::to_string(i), floats[i]);
        prefs.setString("text", text);
        prefs.setString("empty", "");
        prefs.setInt("名前", 7);
        ASSERT_TRUE(prefs.save());
    }
    const Prefs loaded(file);
    EXPECT_EQ(loaded.getInt("int.min"), INT_MIN);
    EXPECT_EQ(loaded.getInt("int.max"), INT_MAX);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The fallback 42 is not in the list, so a lost key cannot pass for a match.
        const float back = loaded.getFloat("float." + std::to_string(i), 42.0f);
        // Bits are compared because -0.0f == 0.0f holds, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
    EXPECT_EQ(loaded.getString("text"), text);
    EXPECT_TRUE(loaded.hasKey("empty"));
    EXPECT_EQ(loaded.getString("empty", "default"), "");
    EXPECT_EQ(loaded.getInt("名前"), 7);
    EXPECT_FALSE(loaded.hasKey("missing"));
    // Two ints, ten floats, then text, empty and 名前: 15 keys.
    EXPECT_EQ(loaded.keys().size(), 2 + std::size(floats) + 3);
}

TEST_F(PrefsFile, AGetterOfAnotherTypeGivesItsDefault) {
    Prefs prefs(file);
    prefs.setInt("int", 7);
    prefs.setFloat("float", 2.0f);  // a whole number, written without a fraction by some writers
    prefs.setString("string", "12");
    ASSERT_TRUE(prefs.save());
    const Prefs loaded(file);
    // The same expectations run on the store in memory and on the one read back, so the type of a
    // value must survive the file too: 2.0f may not return as the int 2.
    for (const Prefs* p : {static_cast<const Prefs*>(&prefs), &loaded}) {
        EXPECT_EQ(p->getInt("int", -1), 7);
        EXPECT_EQ(p->getFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(p->getString("int", "def"), "def");
        EXPECT_EQ(p->getFloat("float", -1.0f), 2.0f);
        EXPECT_EQ(p->getInt("float", -1), -1);
        EXPECT_EQ(p->getString("float", "def"), "def");
        EXPECT_EQ(p->getString("string", "def"), "12");
        EXPECT_EQ(p->getInt("string", -1), -1);
        EXPECT_EQ(p->getFloat("string", -1.0f), -1.0f);
    }
}

TEST_F(PrefsFile, SettingAKeyWithAnotherTypeReplacesIt) {
    Prefs prefs(file);
    prefs.setInt("volume", 1);
    prefs.setString("volume", "loud");
    EXPECT_EQ(prefs.getInt("volume", -1), -1);
    ASSERT_TRUE(prefs.save());
    const Prefs loaded(file);
    EXPECT_EQ(loaded.keys(), std::vector<std::string>{"volume"});
    EXPECT_EQ(loaded.getString("volume"), "loud");
}

TEST_F(PrefsFile, KeysAreSortedAndDeletedKeysStayDeleted) {
    Prefs prefs(file);
    for (const char* key : {"zeta", "alpha", "Mid", "beta"}) prefs.setInt(key, 1);
    prefs.deleteKey("beta");
    prefs.deleteKey("never there");
    // The order is by bytes, so the capital M (0x4D) comes before the small a (0x61).
    EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"Mid", "alpha", "zeta"}));
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file).keys(), (std::vector<std::string>{"Mid", "alpha", "zeta"}));
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("alpha"));
    ASSERT_TRUE(prefs.save());
    EXPECT_TRUE(Prefs(file).keys().empty());
}

TEST_F(PrefsFile, TheDumpHasEveryKeyWithItsJsonType) {
    Prefs prefs(file);
    prefs.setInt("count", 3);
    prefs.setFloat("volume", 0.5f);
    prefs.setFloat("whole", 2.0f);
    prefs.setString("name", "Ann");
    const nlohmann::json dump = prefs.toJson();
    // This comparison treats 2 and 2.0 as equal, so the number types need the separate checks
    // below.
    EXPECT_EQ(dump, nlohmann::json::parse(R"({"count": 3, "volume": 0.5, "whole": 2.0, "name": "Ann"})"));
    EXPECT_TRUE(dump["count"].is_number_integer());
    EXPECT_TRUE(dump["volume"].is_number_float());
    EXPECT_TRUE(dump["whole"].is_number_float());
    EXPECT_TRUE(dump["name"].is_string());
}

TEST_F(PrefsFile, RefusesWhatTheFileCouldNotKeep) {
    Prefs prefs(file);
    prefs.setFloat("volume", 0.5f);
    // Each of the four refused calls must log one line. The NAN must also leave the earlier 0.5 in
    // place, and the bad key must not appear at all.
    platform::ScopedMemorySink log;
    prefs.setFloat("volume", NAN);
    prefs.setFloat("infinite", INFINITY);
    prefs.setString("text", "bad \xff\xfe bytes");
    prefs.setInt("key \xc3", 1);
    EXPECT_EQ(log->lines().size(), 4u);
    EXPECT_EQ(prefs.getFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.keys(), std::vector<std::string>{"volume"});
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file).keys(), std::vector<std::string>{"volume"});
}

TEST_F(PrefsFile, AMissingFileIsAnEmptyStoreAndNoError) {
    platform::ScopedMemorySink log;
    const Prefs prefs(file);
    EXPECT_TRUE(prefs.keys().empty());
    EXPECT_TRUE(log->lines().empty());
}

TEST(PrefsUnreadableFile, CountsAsEmptyIsLoggedOnceAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case is meant to be refused for one reason. 4294967296 is 2^32, which would become 0 if
    // cut to 32 bits; 1e300 fits a double but not a float; 2e545 fits neither. The last case is
    // well-formed JSON whose text value alone has kMaxFileBytes characters, so only its size
    // counts against it.
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n\0\0binary"s},
        {"empty", ""},
        {"cut short", R"({"ints":{"a":1)"},
        {"not UTF-8", "{\"strings\":{\"a\":\"\xff\"}}"},
        {"an array", "[1,2,3]"},
        {"a section that is not an object", R"({"ints":[1]})"},
        {"an int that is text", R"({"ints":{"a":"1"}})"},
        {"an int with a fraction", R"({"ints":{"a":1.5}})"},
        {"an int out of range", R"({"ints":{"a":4294967296}})"},
        {"a float out of range", R"({"floats":{"a":1e300}})"},
        {"a number beyond a double", R"({"floats":{"a":2e545}})"},
        {"a float that is text", R"({"floats":{"a":"0.5"}})"},
        {"a string that is a number", R"({"strings":{"a":1}})"},
        {"a key under two types", R"({"ints":{"a":1},"strings":{"a":"x"}})"},
        {"too large", R"({"strings":{"a":")" + std::string(Prefs::kMaxFileBytes, 'x') + "\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case keeps the first aside name free, which the check on
        // prefs.json.unreadable relies on.
        TempDir temp;
        const fs::path file = temp / "prefs.json";
        writeRaw(file, c.bytes);
        platform::ScopedMemorySink log;
        Prefs prefs(file);
        EXPECT_TRUE(prefs.keys().empty());
        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;

        prefs.setInt("fresh", 1);
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(readAll(temp / "prefs.json.unreadable"), bytesOf(c.bytes));
        EXPECT_EQ(Prefs(file).getInt("fresh"), 1);
    }
}

TEST_F(PrefsFile, AnEarlierUnreadableFileIsNeverReplaced) {
    writeRaw(file, "first bad file");
    // Creating and dropping a Prefs, with no call to save, is enough to move the bad file away.
    Prefs{file};
    writeRaw(file, "second bad file");
    Prefs{file};
    EXPECT_EQ(readAll(aside(0)), bytesOf("first bad file"));
    EXPECT_EQ(readAll(aside(1)), bytesOf("second bad file"));
}

TEST_F(PrefsFile, ABadFileThatCannotBeMovedAsideIsNeverSavedOver) {
    for (int n = 0; n < 1000; ++n) writeRaw(aside(n), "taken");  // every name it could move to
    writeRaw(file, "bad");
    platform::ScopedMemorySink log;
    Prefs prefs(file);
    prefs.setInt("fresh", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(readAll(file), bytesOf("bad"));
    EXPECT_TRUE(log->contains(file.string(), LogLevel::Error));

    // One free name is enough: the same Prefs tries the move again on its next save, and its
    // unsaved value is still there to be written.
    fs::remove(aside(500));
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(readAll(aside(500)), bytesOf("bad"));
    EXPECT_EQ(Prefs(file).getInt("fresh"), 1);
}

TEST_F(PrefsFile, AFailedSaveKeepsTheOldFileAndTheChangesInMemory) {
    {
        Prefs first(file);
        first.setInt("level", 3);
        ASSERT_TRUE(first.save());
    }
    const auto before = readAll(file);
    platform::Storage storage(temp.path());
    // The store saves through this Storage, which is how the faults below reach it.
    Prefs prefs(file, &storage);
    prefs.setInt("level", 4);
    for (auto step : {platform::StorageFaults::Step::Write, platform::StorageFaults::Step::Rename}) {
        platform::ScopedStorageFault fault(storage, step, ENOSPC);
        EXPECT_FALSE(prefs.save());
    }
    EXPECT_EQ(readAll(file), before);
    // Neither failed save may leave a temporary file beside the old one.
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(prefs.getInt("level"), 4);
    // Nothing is set again before this save, so the failed ones must not have counted the change
    // as written.
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file).getInt("level"), 4);
}

}  // namespace
