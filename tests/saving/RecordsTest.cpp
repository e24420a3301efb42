// The three save records: the runtime's own files read into them and write back as the runtime
// wrote them, records come through the file format whole, records that do not fit their layout
// are refused, and the item keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "saving/ItemKeys.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/RecordJson.hpp"
#include "saving/SaveRecords.hpp"
#include "support/NrbfSamples.hpp"

using namespace game;
namespace nrbf = platform::nrbf;

namespace {

// Records go through the writer and reader as whole files and are compared with what went in. The
// helpers turn bytes into a value tree and a record into a file and back; the tests then check
// real sample files, extreme values, null members and layouts altered on purpose. For the altered
// ones the reason text matters as much as the refusal, since it shows which check caught the
// change. The last two tests cover the keys under which items are recorded, including the renaming
// of the item itself.
nrbf::Value readBytes(const std::vector<std::uint8_t>& bytes) {
    nrbf::Reader reader;
    auto v = reader.read(bytes);
    // A read failure is recorded with the reader's reason, and an empty value is returned so that
    // the caller can go on to its own checks.
    EXPECT_TRUE(v) << reader.error();
    return v ? *v : nrbf::Value();
}

// Gives an optional, so comparing the result with a record also fails when the record was refused
// on the way back.
template <class Record>
std::optional<Record> throughFile(const Record& r) {
    auto bytes = nrbf::Writer(kSaveLibrary).write(toNrbf(r));
    EXPECT_FALSE(bytes.empty());
    nrbf::Value root = readBytes(bytes);
    if constexpr (std::is_same_v<Record, PlayerData>)
        return playerDataFrom(root);
    else if constexpr (std::is_same_v<Record, HistoryData>)
        return historyDataFrom(root);
    else
        return persistentDataFrom(root);
}

// Labels as players type them in the game's five languages, with most slots unlabelled.
std::vector<std::string> labelsOfAllPages() {
    std::vector<std::string> labels(2997, "");
    const char* typed[] = {"Party look", "夏のお出かけ", "파티 룩", "夏日派对", "夏日派對"};
    // The labels land in slots 0, 700, 1400, 2100 and 2800, far apart among empty ones, and the
    // next line fills the last index, 2996.
    for (int i = 0; i < 5; ++i) labels[static_cast<std::size_t>(i * 700)] = typed[i];
    labels[2996] = "the very last slot";
    return labels;
}

}  // namespace

TEST(SaveRecords, RuntimeFilesReadIntoRecordsAndWriteBackAsTheRuntimeWroteThem) {
    for (std::string name : testsupport::kNrbfSamples) {
        SCOPED_TRACE(name);
        auto original = testsupport::loadNrbfSample(name + ".bin");
        nrbf::Value root = readBytes(original);
        nrbf::Value again;
        std::string why;
        // The sample's class is not known beforehand, so each record type is tried in turn, and
        // the one that fits is converted back. If none fits, the last refusal is left in the
        // reason.
        if (auto p = playerDataFrom(root, &why))
            again = toNrbf(*p);
        else if (auto h = historyDataFrom(root, &why))
            again = toNrbf(*h);
        else if (auto l = persistentDataFrom(root, &why))
            again = toNrbf(*l);
        ASSERT_TRUE(again.object()) << why;
        // Same layout to the byte, under the tool's library name.
        EXPECT_EQ(nrbf::Writer(testsupport::kPeerLibrary).write(again), original);
    }
    auto player = playerDataFrom(readBytes(testsupport::loadNrbfSample("player-basic.bin")));
    ASSERT_TRUE(player);
    ASSERT_EQ(player->storedValues.size(), 3u);
    // The copy's key is expected at index 2, so this checks that entries keep the order of the
    // file as well as their values.
    EXPECT_EQ(player->storedValues.entries()[2], (IntTable::Entry{"Bow2(Clone)ACNumber1", 9}));
    // These numbers are exact in binary floating point, so they can be compared without a
    // tolerance.
    EXPECT_EQ(*player->itemPos.find("HairFront2"), (std::vector<float>{-0.25f, 2.75f, -1.0f}));
    EXPECT_TRUE(*player->savedflip.find("Bow2(Clone)ACNumber1"));
    EXPECT_EQ(player->selectedSection, 7);
    EXPECT_TRUE(player->MainPanelClosed);
}

TEST(SaveRecords, RecordsComeThroughTheFileFormatWhole) {
    PlayerData empty;
    EXPECT_EQ(throughFile(empty), empty);

    PlayerData full;
    full.level = 3;
    full.health = 40;
    for (int i = 0; i < 300; ++i) {
        std::string key = "Bow2(Clone)ACNumber" + std::to_string(i);
        full.storedValues.set(key, i);
        full.itemPos.set(key, {i * 0.5f, -1.25f, 0.0f});
        if (i % 3 == 0) full.savedflip.set(key, true);
    }
    // A key this long needs three bytes for its length prefix, which holds seven bits in each
    // byte: two reach only 16383.
    full.storedValues.set(std::string(100000, 'x'), -7);
    full.storedValues.set("Jupe été 夏", std::numeric_limits<int>::min());
    // Float equality takes -0.0 and 0.0 as the same, so the comparison below does not prove the
    // sign; the signbit check at the end of this test does.
    full.itemPos.set("Jupe été 夏", {std::numeric_limits<float>::max(), -0.0f, 1e-30f});
    full.selectedSection = 2996;
    full.SelectedBottomColour = std::numeric_limits<int>::max();
    full.CustomPoseAndHandsRight = full.EyesCovered = true;
    EXPECT_EQ(throughFile(full), full);

    HistoryData history;
    history.historystateversion = 20;
    history.storedValues.set("Skirt2", 4);
    history.itemPos.set("Skirt2", {0.0f, -2.0f, 0.0f});
    history.savedflip.set("Skirt2", true);  // the same key in three tables: one string, referred to twice
    history.ThereHasBeenMovement = true;
    EXPECT_EQ(throughFile(history), history);

    PersistentData labels;
    labels.SavedFileText = labelsOfAllPages();
    auto back = throughFile(labels);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SavedFileText.size(), 2997u);
    EXPECT_EQ(*back, labels);

    // Positions JSON cannot hold and equality cannot compare.
    PlayerData odd;
    odd.itemPos.set(
        "Odd", {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -0.0f});
    auto oddBack = throughFile(odd);
    ASSERT_TRUE(oddBack);
    const auto& p = *oddBack->itemPos.find("Odd");
    EXPECT_TRUE(std::isnan(p[0]));
    EXPECT_EQ(p[1], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::signbit(p[2]));
}

TEST(SaveRecords, MembersTheRuntimeLeftNullReadAsNothingRecorded) {
    std::string why;
    // Only the level is given. The tables are absent from the input and must come out empty
    // instead of causing a refusal.
    auto root = recordFromJson(
        nlohmann::ordered_json::parse(R"({"class": "PlayerData", "fields": {"level": 3}})"), &why);
    ASSERT_TRUE(root) << why;
    auto player = playerDataFrom(*root, &why);
    ASSERT_TRUE(player) << why;
    EXPECT_EQ(player->level, 3);
    EXPECT_TRUE(player->storedValues.empty());
    EXPECT_TRUE(player->itemPos.empty());
    EXPECT_TRUE(player->savedflip.empty());

    root = recordFromJson(
        nlohmann::ordered_json::parse(
            R"({"class": "PersistentData", "fields": {"SavedFileText": ["Beach", null, ""]}})"),
        &why);
    ASSERT_TRUE(root) << why;
    auto labels = persistentDataFrom(*root, &why);
    ASSERT_TRUE(labels) << why;
    // A null entry and an empty text both become an empty label, so the record no longer tells
    // them apart, and the entry count stays at three.
    EXPECT_EQ(labels->SavedFileText, (std::vector<std::string>{"Beach", "", ""}));
}

TEST(SaveRecords, RecordsThatDoNotFitTheirLayoutAreRefused) {
    PlayerData sample;
    sample.storedValues.set("Eyes1", 7);
    sample.itemPos.set("Eyes1", {0.0f, 1.5f, 0.0f});
    using Change = std::function<void(nrbf::Object&)>;
    // Finds a member's index by name. An unknown name throws, so a misspelt case stops the test
    // and does not change some other member.
    auto at = [](const nrbf::Object& o, const char* name) {
        for (std::size_t k = 0; k < o.size(); ++k)
            if (o.name(k) == name) return k;
        throw std::logic_error(name);
    };
    // Every record of a class shares its layout, so a change goes to a copy of it.
    auto layout = [](nrbf::Object& o) -> nrbf::Layout& {
        // Each call copies the layout the object has at that moment, so several calls in one
        // change add up.
        auto copy = std::make_shared<nrbf::Layout>(*o.layout);
        o.layout = copy;
        return *copy;
    };
    struct Case {
        const char* name;
        Change change;
        const char* reason;
    };
    const Case cases[] = {
        {"another class", [&](nrbf::Object& o) { layout(o).className = "HistoryData"; }, "not a PlayerData"},
        {"the same class from another library", [&](nrbf::Object& o) { layout(o).className = "PlayerData"; },
         ""},
        {"a member missing",
         [&](nrbf::Object& o) {
             // Values, names and types run in parallel, so all three must lose their last entry
             // together for the object to remain writable.
             o.values.pop_back();
             layout(o).names.pop_back();
             layout(o).types.pop_back();
         },
         "has 27 members, not 28"},
        {"a member renamed", [&](nrbf::Object& o) { layout(o).names[at(o, "level")] = "lvl"; },
         "is \"lvl\", not \"level\""},
        {"a table declared with other values",
         [&](nrbf::Object& o) {
             // The value is still a table of integers and only the declaration changes, so the
             // check of declared types has to catch it.
             layout(o).types[at(o, "storedValues")] = memberTypeOf(MemberKind::FloatTable);
         },
         "storedValues is declared with the wrong type"},
        {"an integer member written as a float",
         [&](nrbf::Object& o) {
             // Type and value change together, which keeps the file consistent in itself: it is
             // refused only for not fitting this record.
             layout(o).types[at(o, "level")] = nrbf::MemberType::primitiveOf(nrbf::PrimitiveType::Single);
             o.values[at(o, "level")] = nrbf::Value(1.5f);
         },
         "level is declared with the wrong type"},
        {"a table of floats where integers belong",
         [&](nrbf::Object& o) {
             // Here the declaration stays right and the value is wrong, the reverse of the earlier
             // case, and the reason differs accordingly.
             o.values[at(o, "storedValues")] =
                 tableValue(MemberKind::FloatTable, {{"Eyes1", nrbf::Value(7.0f)}});
         },
         "storedValues is not the expected table"},
        {"a position that is not a list of floats",
         [&](nrbf::Object& o) {
             // The list is one level deeper than the table, so the reason must name the key under
             // which it stands.
             o.values[at(o, "itemPos")] =
                 tableValue(MemberKind::PositionTable, {{"Eyes1", stringListValue({"0", "1.5", "0"})}});
         },
         "wrong kind under \"Eyes1\""},
        {"a table where a list belongs",
         [&](nrbf::Object& o) {
             // The table is empty, yet it must not pass for an empty list.
             o.values[at(o, "SavedPositionList")] = tableValue(MemberKind::IntTable, {});
         },
         "SavedPositionList is not a list of floats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrbf::Value root = toNrbf(sample);
        // The tree is built anew for each case, so the change ends with it. The layout is the part
        // shared with other records, hence the copy made by the helper above.
        c.change(const_cast<nrbf::Object&>(*root.object()));
        // Through the bytes, as a file would come.
        auto bytes = nrbf::Writer("Elsewhere, Version=2.0.0.0").write(root);
        ASSERT_FALSE(bytes.empty());
        std::string why;
        auto back = playerDataFrom(readBytes(bytes), &why);
        // An empty reason marks the one case that must be accepted. It needs its own branch,
        // because searching for an empty text succeeds in any reason.
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(back, sample) << why;
            continue;
        }
        EXPECT_FALSE(back);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(ItemKeys, KindsAndTemplateNames) {
    struct Case {
        const char* key;
        KeyKind kind;
        std::optional<std::string> templateName;  // of a copy key
    };
    // A copy's name is what remains once the digits at the end and then fifteen characters, the
    // length of "(Clone)ACNumber", are cut. "Bow2(Clone)ACNumber10" loses "10", then the suffix,
    // and leaves "Bow2". Keys with only one of the two marks are strays.
    const Case cases[] = {
        {"Skirt2", KeyKind::Template, {}},
        {"Bow2(Clone)ACNumber1", KeyKind::Copy, "Bow2"},
        {"Bow2(Clone)ACNumber10", KeyKind::Copy, "Bow2"},
        {"Star(Clone)ACNumber3", KeyKind::Copy, "Star"},
        {"Hat7(Clone)ACNumber", KeyKind::Copy, "Hat7"},  // no number: nothing to strip
        {"(Clone)ACNumber2", KeyKind::Copy, ""},         // an unnamed template
        {"ACNumber(Clone)2", KeyKind::Copy, ""},         // 15 characters left: an unnamed template
        {"X(Clone)ACNumbe5", KeyKind::Stray, {}},
        {"Bow2(Clone)ACNumber007", KeyKind::Copy, "Bow2"},
        {"Skirt2(Clone)", KeyKind::Stray, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(classifyKey(c.key), c.kind);
        // The other kinds have no template name in the table, so the function is asked only about
        // copies.
        if (c.kind == KeyKind::Copy) {
            EXPECT_EQ(copyTemplateName(c.key), c.templateName);
        }
    }
}

TEST(ItemKeys, RecordingCutsThePlainCloneSuffixOffTheItemItself) {
    platform::Scene scene("keys");
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"Skirt2(Clone)", "Skirt2"},
        {"Bow2(Clone)ACNumber4", "Bow2(Clone)ACNumber4"},
        {"Skirt2", "Skirt2"},
        {"Odd(Clone)Name", "Odd(Clo"},  // the last seven characters go, wherever "(Clone)" stood
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SceneObject* item = scene.create(c.name);
        // The call also renames the item, so the name is checked after it. "Skirt2(Clone)" becomes
        // "Skirt2", which no longer holds the suffix, and a further call finds nothing to cut.
        EXPECT_EQ(recordingKey(*item), c.key);
        EXPECT_EQ(item->name(), c.key);
        EXPECT_EQ(recordingKey(*item), c.key) << "a second recording keeps the key";
    }
}
