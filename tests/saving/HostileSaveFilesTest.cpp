// Save files made to hurt: small files that would take gigabytes once read, tables too large to read
// by searching, tables that are not quite the runtime's, and files the writer must not make. Each
// goes the way the game and `dressup inspect` take a file: the reader, the record, the JSON form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "platform/system/Storage.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/RecordJson.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"
#include "support/CollidingKeys.hpp"
#include "support/NrbfBytes.hpp"
#include "support/TempDir.hpp"

using namespace game;
namespace nrbf = platform::nrbf;

namespace {

using Bytes = testsupport::NrbfBytes;

// Labels: `count` entries, all referring to the one string of `length` bytes.
std::vector<std::uint8_t> oneStringManyTimes(std::int32_t count, std::size_t length) {
    // The array has id 3 and its string id 4. Only the first entry carries the text; the record
    // types are NRBF's own: 17 an array of strings, 6 a string, 9 a reference to an id, 11 the end
    // of the message.
    Bytes s;
    s.labelsRecord().u8(17).i32(3).i32(count).u8(6).i32(4).str(std::string(length, 'x'));
    // Starts at 1 because the first entry is the string itself. Each further label is a five-byte
    // reference, so 3,000 labels of a string just under 1 MiB make a file only about 15 KB larger
    // than that string.
    for (std::int32_t k = 1; k < count; ++k) s.u8(9).i32(4);
    return s.u8(11).b;
}

// An object array of `objects` runtime objects of one class, whose `members` booleans have long names.
std::vector<std::uint8_t> sharedLayout(int objects, int members, std::size_t nameLength) {
    // The layout is spelled out once, in the object with id 10: its member names, one kind byte
    // per member, one type byte per member, then the values. NRBF wants them in exactly this
    // order, which is why the loops stay separate.
    Bytes s;
    s.labelsRecord().u8(16).i32(3).i32(objects);
    s.u8(4).i32(10).str("S").i32(members);
    for (int k = 0; k < members; ++k) s.str(std::to_string(k) + std::string(nameLength, 'n'));
    for (int k = 0; k < members; ++k) s.u8(0);
    for (int k = 0; k < members; ++k) s.u8(1);
    for (int k = 0; k < members; ++k) s.u8(0);
    // The other objects name id 10 as the source of their layout and give only values, one byte
    // per member. With 2,000 objects and 1,000 names of about 1,000 bytes, the file is about 3 MB,
    // while a copy of the names for each object would come to about 2 GB.
    for (int k = 1; k < objects; ++k) {
        s.u8(1).i32(10 + k).i32(10);
        for (int m = 0; m < members; ++m) s.u8(0);
    }
    return s.u8(11).b;
}

// Turns a value into file bytes under the writer's default limits. A refusal is recorded as a test
// failure with the writer's reason, and the empty bytes are still returned, so the case that uses
// them fails as well.
std::vector<std::uint8_t> written(const nrbf::Value& root) {
    nrbf::Writer writer(kSaveLibrary);
    auto bytes = writer.write(root);
    EXPECT_FALSE(bytes.empty()) << writer.error();
    return bytes;
}

// Entry k has the key "Item" followed by k and the value k, so a check can work out what any key
// must hold: "Item399999" gives 399999.
PlayerData lookWithTable(int entries) {
    PlayerData look;
    look.storedValues.reserve(entries);
    for (int k = 0; k < entries; ++k) look.storedValues.set("Item" + std::to_string(k), k);
    return look;
}

// A look whose stored values are `entries` as given, in the file as the game lays it out.
std::vector<std::uint8_t> lookWithEntries(nrbf::Entries entries) {
    // The table is swapped in at the NRBF level because Entries is a plain list that can hold one
    // key twice. Index 2 is the place of storedValues among the record's members, so a change to
    // the order of members must be followed here.
    nrbf::Value root = toNrbf(PlayerData{});
    auto& o = const_cast<nrbf::Object&>(*root.object());
    o.values[2] = tableValue(MemberKind::IntTable, std::move(entries));
    return written(root);
}

// Overwrites the first match in place. `to` must be as long as `from`: the lengths stored in the
// file and the position of all that follows then stay right, and the copy stays inside the buffer.
// If nothing matches, the test fails and the bytes come back unchanged.
std::vector<std::uint8_t> replaced(std::vector<std::uint8_t> bytes, const std::string& from,
                                   const std::string& to) {
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << from;
    if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
    return bytes;
}

// Reads as the game and `inspect` do; the reason for a refusal, or "" with the records filled in.
std::string readAsTheGameDoes(const std::vector<std::uint8_t>& bytes, const nrbf::Limits& limits,
                              std::optional<PlayerData>* look, std::optional<PersistentData>* labels) {
    // The same reader serves all three steps: its budget is handed on to the record and to the
    // JSON form, so a file can be refused at any of them, and the first refusal gives the reason.
    nrbf::Reader reader(limits);
    auto root = reader.read(bytes);
    if (!root) return reader.error();
    std::string why;
    // The schema decides which of the two outputs is filled. The other stays as the caller passed
    // it.
    const RecordSchema* schema = schemaOfRecord(*root);
    if (!schema) return "not a record";
    if (schema->className == "PlayerData") {
        *look = playerDataFrom(*root, &why, reader.budget());
        if (!*look) return why;
    } else if (schema->className == "PersistentData") {
        *labels = persistentDataFrom(*root, &why, reader.budget());
        if (!*labels) return why;
    }
    // Only success counts here; the JSON itself is dropped. The record has been filled in by now,
    // so a refusal at this step can leave `look` or `labels` set.
    if (!recordToJson(*root, &why, reader.budget())) return why;
    return "";
}

}  // namespace

// Each case runs through readAsTheGameDoes. A case with a reason must be refused with a message
// that contains it; a case without one must read, and its check then looks at the records.
TEST(HostileSaveFiles, AreRefusedWithTheirReasonOrReadWithinBounds) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // empty: the file reads
        std::function<void(const std::optional<PlayerData>&, const std::optional<PersistentData>&)> check =
            {};
        nrbf::Limits limits = {};
    };
    // The repeat carries the same value as the first "Item7", so this shows that a key given twice
    // is refused even when both entries agree, and however far apart they stand.
    nrbf::Entries repeatedLate;
    for (int k = 0; k < 20000; ++k) repeatedLate.emplace_back("Item" + std::to_string(k), nrbf::Value(k));
    repeatedLate.emplace_back("Item7", nrbf::Value(7));
    PlayerData shortPosition;
    shortPosition.itemPos.set("Eyes1", {0.5f, 1.0f});
    // 3,500 labels are more than the pages hold. The last one kept is "Look 2996", so 2,997
    // remain, counted from "Look 0".
    PersistentData tooManyLabels;
    for (int k = 0; k < 3500; ++k) tooManyLabels.SavedFileText.push_back("Look " + std::to_string(k));

    // The two files with 3,000 references differ only in the string's length: copies of the long
    // one would take just under 3 GiB, copies of the 40-byte one about 120 KB. The case with
    // maxTotalElements declares 1,000 members once but has 20 objects, so 20,000 elements meet a
    // limit of 10,000. The byte patterns are given with their length of 5 because they begin with
    // a zero byte, which would otherwise end the string at once.
    const Case cases[] = {
        {"labels that all refer to one string of the reader's longest",
         oneStringManyTimes(3000, (1u << 20) - 8), "file needs more than 5 MiB to read"},
        {"labels that all refer to one short string, one page too many", oneStringManyTimes(3000, 40), "",
         [](auto&, auto& labels) {
             // ASSERT leaves only this lambda, which is enough to keep the lines below from
             // reading an empty optional. The loop over the cases goes on.
             ASSERT_TRUE(labels);
             EXPECT_EQ(labels->SavedFileText.size(), kSlotLabels);
             EXPECT_EQ(labels->SavedFileText.back(), std::string(40, 'x'));
         }},
        {"labels beyond the pages' count are cut to it", written(toNrbf(tooManyLabels)), "",
         [](auto&, auto& labels) {
             ASSERT_TRUE(labels);
             ASSERT_EQ(labels->SavedFileText.size(), kSlotLabels);
             EXPECT_EQ(labels->SavedFileText.back(), "Look 2996");
         }},
        {"objects sharing one class of long member names", sharedLayout(2000, 1000, 1000),
         "file needs more than"},
        {"members of a class given once count for every object",
         sharedLayout(20, 1000, 4),
         "too many elements",
         {},
         nrbf::Limits{.maxTotalElements = 10000}},
        {"a table of 400,000 entries", written(toNrbf(lookWithTable(400000))), "",
         [](auto& look, auto&) {
             ASSERT_TRUE(look);
             ASSERT_EQ(look->storedValues.size(), 400000u);
             EXPECT_EQ(*look->storedValues.find("Item399999"), 399999);
         }},
        {"a key given twice", lookWithEntries({{"Eyes1", nrbf::Value(1)}, {"Eyes1", nrbf::Value(2)}}),
         "table 'PlayerData.storedValues' repeats key 'Eyes1'"},
        {"a key given twice, the second time after 20,000 others", lookWithEntries(repeatedLate),
         "table 'PlayerData.storedValues' repeats key 'Item7'"},
        {"a table whose entries are under another member name",
         replaced(written(toNrbf(lookWithTable(3))), "KeyValuePairs", "KeyValuePairz"),
         "storedValues is not the expected table"},
        {"a table whose version is declared as a float",
         replaced(written(toNrbf(lookWithTable(3))), std::string("\x00\x03\x00\x03\x08", 5),
                  std::string("\x00\x03\x00\x03\x0b", 5)),
         "storedValues is not the expected table"},
        {"a position of two values", written(toNrbf(shortPosition)),
         "itemPos has a position of fewer than 3 values under \"Eyes1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a record filled by one case can't satisfy the check of
        // the next.
        std::optional<PlayerData> look;
        std::optional<PersistentData> labels;
        std::string why = readAsTheGameDoes(c.bytes, c.limits, &look, &labels);
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(why, "");
            if (c.check) c.check(look, labels);
            continue;
        }
        // The reason is searched for within the message, so a case may give only the part that
        // matters, such as "file needs more than" without the amount.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Each value is built in memory and given to a writer, which must return no bytes and name the
// reason. The end of the test shows the other side: a label of exactly the greatest length is
// written and read back.
TEST(HostileSaveFiles, WritesTheReaderWouldRefuseAreRefusedAndKeepTheOldFile) {
    auto labelsOf = [](std::vector<std::string> texts) {
        PersistentData labels;
        labels.SavedFileText = std::move(texts);
        return toNrbf(labels);
    };
    // One string the reader's longest, held by every label: the file is small, its copies are not.
    nrbf::Value shared = labelsOf({});
    {
        // The array is put together by hand and placed over the record's first member, the labels.
        // Each string is 1,048,568 bytes, below the limit of 1,048,576 for one text, so it is the
        // total that has to trip the writer.
        auto arr = std::make_shared<nrbf::Array>();
        arr->element = nrbf::MemberType::string();
        nrbf::Value text(std::string((1u << 20) - 8, 'x'));
        arr->items.assign(3000, text);
        const_cast<nrbf::Object&>(*shared.object()).values[0] = nrbf::Value(arr);
    }
    auto nested = std::make_shared<nrbf::Object>("Record");
    {
        // Built from the inside out: the innermost "next" is null and each round wraps the chain
        // once more. The 70 nodes go past the depth limit of 64.
        nrbf::Value inner;
        for (int k = 0; k < 70; ++k) {
            auto o = std::make_shared<nrbf::Object>("Node", true);
            o->add("next", nrbf::MemberType{}, inner);
            inner = nrbf::Value(o);
        }
        nested->add("chain", nrbf::MemberType{}, inner);
    }
    auto cycle = std::make_shared<nrbf::Object>("Record");
    auto loop = std::make_shared<nrbf::Object>("Node", true);
    // The member is added as null first, since the object has to exist before it can refer to
    // itself; the next line then closes the loop. The member names form the path
    // "Record.loop.self" in the expected message.
    loop->add("self", nrbf::MemberType{}, nrbf::Value());
    loop->values[0] = nrbf::Value(loop);
    cycle->add("loop", nrbf::MemberType{}, nrbf::Value(loop));
    // Every text is different, so no two labels can be one shared string. The 1,000 of them are
    // twice the 500 objects that this case's limits allow.
    std::vector<std::string> texts;
    for (int k = 0; k < 1000; ++k) texts.push_back("Look " + std::to_string(k));
    nrbf::Value distinctLabels = labelsOf(texts);
    struct Case {
        const char* name;
        nrbf::Value root;
        const char* reason;
        nrbf::Limits limits = {};
    };
    // In "\xC3(" the first byte opens a two-byte UTF-8 character, but "(" can't continue one.
    // "Beach" stands before it so that the index in the message, [1], is shown to point at the bad
    // label and not merely at the first.
    const Case cases[] = {
        {"a label that is not UTF-8", labelsOf({"Beach", "\xC3("}),
         "SavedFileText[1] is text that is not UTF-8"},
        {"a label over the reader's longest", labelsOf({std::string((1u << 20) + 1, 'x')}),
         "SavedFileText[0] is text of 1048577 bytes, over the limit of 1048576"},
        {"one long label held 3,000 times", shared, "file needs more than"},
        {"objects nested deeper than the reader goes", nrbf::Value(nested),
         "nested deeper than the limit of 64"},
        {"an object that holds itself", nrbf::Value(cycle), "Record.loop.self contains itself"},
        {"more labels than the reader takes objects", distinctLabels, "over 500 objects",
         nrbf::Limits{.maxObjects = 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's limits go to the writer itself, so the refusal comes while writing, before
        // any bytes could reach a file.
        nrbf::Writer writer(kSaveLibrary, c.limits);
        EXPECT_TRUE(writer.write(c.root).empty());
        EXPECT_NE(writer.error().find(c.reason), std::string::npos) << writer.error();
    }
    // What the writer accepts, its reader reads.
    nrbf::Writer writer(kSaveLibrary);
    // The limit is inclusive: 1,048,576 bytes pass here, while the case above with 1,048,577 is
    // refused.
    auto bytes = writer.write(labelsOf({"Beach", std::string(1u << 20, 'x')}));
    ASSERT_FALSE(bytes.empty()) << writer.error();
    EXPECT_TRUE(nrbf::Reader().read(bytes));
    loop->values[0] = nrbf::Value();  // lets the cycle go
}

// The game's own load takes the same budget as the file's size allows, not the reader's ceiling: a
// small labels file that would copy out gigabytes is refused at a few MiB, and the file is kept.
TEST(HostileSaveFiles, TheGameLoadsWithTheBudgetOfTheFilesSize) {
    testsupport::TempDir dir;
    platform::Storage storage{dir.path()};
    // The folders must be there before the file is written below: an ofstream doesn't create them,
    // and a failed open would go unnoticed at that line.
    storage.ensureFolders();
    const SaveFolder saves{storage};
    const std::string path = PersistentSaveSystem::labelsPath(saves);
    const auto bytes = oneStringManyTimes(3000, (1u << 20) - 8);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // load below sees the whole file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Has to be in place before the load, so that the error it logs is caught for the check below.
    platform::ScopedMemorySink log;

    EXPECT_FALSE(PersistentSaveSystem::LoadPersistantSave(saves));
    EXPECT_TRUE(log->contains("needs more than 5 MiB", platform::LogLevel::Error));
    // The same size as written shows that the refused file was neither removed nor cut short.
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
}

// A slot whose 100,000 keys all share one std::hash loads through either reader into tables whose
// every look-up stays a few steps, and a key it repeats among them is still found and refused.
TEST(HostileSaveFiles, KeysThatShareOneStdHashLoadWithShortSearches) {
    // With one hash for all keys, a table that relied on std::hash alone would have to compare a
    // new key with all those before it: about five billion comparisons for 100,000 keys.
    const std::vector<std::string> keys = testsupport::collidingKeys(100000);
    PlayerData look;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        look.storedValues.addNew(keys[i], static_cast<int>(i));
        // Every tenth key also goes into savedflip, which gives a second table, with another value
        // type, 10,000 colliding keys of its own.
        if (i % 10 == 0) look.savedflip.addNew(keys[i], true);
    }
    const std::vector<std::uint8_t> bytes = recordBytes(look, kSaveLibrary);
    ASSERT_FALSE(bytes.empty());

    struct Case {
        const char* name;
        std::function<std::optional<PlayerData>(const std::vector<std::uint8_t>&)> read;
    };
    // Both ways of reading get the same bytes and must give the same look, so a change to one
    // decoder that the other doesn't follow shows up here.
    const Case cases[] = {
        {"the game's own decoder", [](const auto& b) { return playerDataFromBytes(b); }},
        {"the general reader, as for inspect and any other layout",
         [](const auto& b) -> std::optional<PlayerData> {
             nrbf::Reader reader;
             auto root = reader.read(b);
             if (!root) return std::nullopt;
             std::string why;
             auto read = playerDataFrom(*root, &why, reader.budget());
             EXPECT_TRUE(read) << why;
             return read;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = c.read(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, look);
        // The bound doesn't grow with the table: 64 steps at most for 100,000 keys and for 10,000
        // alike.
        EXPECT_LE(read->storedValues.longestSearch(), 64u);
        EXPECT_LE(read->savedflip.longestSearch(), 64u);
    }

    // The sixth key comes again as entry 100,001 with its old value, so it has to be found among
    // keys that all share its hash.
    nrbf::Entries repeated;
    for (std::size_t i = 0; i < keys.size(); ++i) repeated.emplace_back(keys[i], nrbf::Value(int(i)));
    repeated.emplace_back(keys[5], nrbf::Value(5));
    const auto twice = lookWithEntries(std::move(repeated));
    // The direct decoder only reports that it failed; the reason with the key's name is checked on
    // the general path below.
    EXPECT_FALSE(playerDataFromBytes(twice));
    std::optional<PlayerData> none;
    std::optional<PersistentData> noLabels;
    EXPECT_EQ(readAsTheGameDoes(twice, {}, &none, &noLabels),
              "table 'PlayerData.storedValues' repeats key '" + keys[5] + "'");
}

// A label longer than a player can type (and than an older writer let through) is cut on reading
// to the longest kept, at the end of a character, by both readers and the game's own load: three
// names of a megabyte each no longer reach the save card whole.
TEST(HostileSaveFiles, LongLabelsAreCutAtACharactersEnd) {
    struct Case {
        const char* name;
        std::string label;
        std::string kept;
    };
    // Stops 64 bytes short of 1 MiB so that the variants with one more letter still stay under the
    // limit for a single text.
    const std::string megabyte((1u << 20) - 64, 'x');
    // kLongestLabel counts bytes, not characters. After kLongestLabel - 1 letters only one byte is
    // free, so a two-byte "é" is dropped whole; after kLongestLabel - 2 a four-byte emoji goes the
    // same way. That is why the kept text can be shorter than the limit.
    const Case cases[] = {
        {"a name as typed", "Ünïcödé ñame 20 long", "Ünïcödé ñame 20 long"},
        {"the longest kept", std::string(kLongestLabel, 'a'), std::string(kLongestLabel, 'a')},
        {"one byte more", std::string(kLongestLabel + 1, 'a'), std::string(kLongestLabel, 'a')},
        {"a two-byte letter across the end", std::string(kLongestLabel - 1, 'a') + "é",
         std::string(kLongestLabel - 1, 'a')},
        {"a four-byte emoji across the end", std::string(kLongestLabel - 2, 'a') + "\U0001F457",
         std::string(kLongestLabel - 2, 'a')},
        {"two-byte letters only",
         [] {
             // 700 letters of two bytes make 1,400 bytes. The expected text below holds as many
             // whole letters as fit, hence the division by two.
             std::string s;
             for (int k = 0; k < 700; ++k) s += "Ä";
             return s;
         }(),
         [] {
             std::string s;
             for (std::size_t k = 0; k < kLongestLabel / 2; ++k) s += "Ä";
             return s;
         }()},
        {"a megabyte", megabyte, std::string(kLongestLabel, 'x')},
        {"another megabyte", megabyte + "y", std::string(kLongestLabel, 'x')},
        {"and a third", "z" + megabyte, "z" + std::string(kLongestLabel - 1, 'x')},
        {"no name", "", ""},
    };
    PersistentData file;
    // All labels go into one file in the order of the cases, so index k of the labels read belongs
    // to case k below.
    for (const Case& c : cases) file.SavedFileText.push_back(c.label);
    const std::vector<std::uint8_t> bytes = recordBytes(file, kSaveLibrary);
    ASSERT_FALSE(bytes.empty());

    std::optional<PlayerData> noLook;
    std::optional<PersistentData> general;
    ASSERT_EQ(readAsTheGameDoes(bytes, {}, &noLook, &general), "");
    const std::optional<PersistentData> direct = persistentDataFromBytes(bytes);
    for (const auto& read : {direct, general}) {
        ASSERT_TRUE(read);
        // The count must match exactly: the empty last label has to stay, since a label's position
        // is what ties it to its case.
        ASSERT_EQ(read->SavedFileText.size(), std::size(cases));
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(cases[k].name);
            EXPECT_EQ(read->SavedFileText[k], cases[k].kept);
        }
    }

    // The crafted file in the repository, as the game loads it at start.
    testsupport::TempDir dir;
    platform::Storage storage{dir.path()};
    storage.ensureFolders();
    const SaveFolder saves{storage};
    std::filesystem::copy_file(std::string(DRESSUP_TEST_DATA) + "/hostile/labels-long-names.bin",
                               PersistentSaveSystem::labelsPath(saves));
    const auto loaded = PersistentSaveSystem::LoadPersistantSave(saves);
    ASSERT_TRUE(loaded);
    // The fourth entry borrows the expected text of the case with two-byte letters only, found by
    // its index 5. Adding or moving a case before it would break this list.
    const std::vector<std::string> want = {
        "Beach day",   "Ünïcödé ñame 20 long",          std::string(1023, 'a'),
        cases[5].kept, std::string(kLongestLabel, 'x'), ""};
    EXPECT_EQ(loaded->SavedFileText, want);
}
