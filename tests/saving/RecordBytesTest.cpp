// The records straight to and from bytes agree with the general path: the encoder writes the
// general writer's bytes and refuses what it refuses; the decoders take the files the writer and
// the runtime lay out and give the general reader's records, refuse what it refuses, and leave
// every other layout to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/SaveRecords.hpp"
#include "support/NrbfBytes.hpp"
#include "support/NrbfSamples.hpp"

using namespace game;
namespace nrbf = platform::nrbf;

namespace {

// Each case takes two routes and compares them: the tree route, made of toNrbf with nrbf::Writer
// or nrbf::Reader with the record functions, and the direct route through recordBytes and the
// FromBytes functions. Small builders make records that reach particular encoder cases, and tables
// of callables or ready bytes let one loop check several of them. Empty bytes stand for a refusal
// when writing, an empty optional when reading. For reading, a case states separately whether each
// route must take the file, because the direct decoder may decline a valid one.
template <class Record>
std::vector<std::uint8_t> generalBytes(const Record& r, const nrbf::Limits& limits = {}) {
    return nrbf::Writer(kSaveLibrary, limits).write(toNrbf(r));
}

// The general path: the reader, then the record check and copy within the file's budget.
template <class Record>
std::optional<Record> generalRecord(const std::vector<std::uint8_t>& bytes) {
    // The record functions get the budget of the reader that read these bytes. So a small file can
    // still be refused for what it grows to: 2997 references to one string of 4000 letters copy
    // out to about 12 million letters.
    nrbf::Reader reader;
    auto root = reader.read(bytes);
    if (!root) return std::nullopt;
    if constexpr (std::is_same_v<Record, PlayerData>)
        return playerDataFrom(*root, nullptr, reader.budget());
    else if constexpr (std::is_same_v<Record, HistoryData>)
        return historyDataFrom(*root, nullptr, reader.budget());
    else
        return persistentDataFrom(*root, nullptr, reader.budget());
}

// The decoder is chosen at compile time from the record type. An empty result has two meanings
// here, a bad file or a valid layout that the decoder leaves to the general path; the caller's
// table tells them apart.
template <class Record>
std::optional<Record> directRecord(const std::vector<std::uint8_t>& bytes) {
    if constexpr (std::is_same_v<Record, PlayerData>)
        return playerDataFromBytes(bytes);
    else if constexpr (std::is_same_v<Record, HistoryData>)
        return historyDataFromBytes(bytes);
    else
        return persistentDataFromBytes(bytes);
}

// A look whose tables share keys, so that a later table refers to strings an earlier one gave. Of
// the 40 keys, 14 also get a flip (0, 3 to 39), and 8 new "Stored" keys (0, 5 to 35) add strings
// of their own.
PlayerData fullLook() {
    PlayerData p;
    p.level = 3;
    p.health = -40;
    for (int i = 0; i < 40; ++i) {
        std::string key = "Bow2(Clone)ACNumber" + std::to_string(i);
        p.storedValues.set(key, i);
        p.itemPos.set(key, {i * 0.5f, -1.25f, 0.0f, 7.0f, 8.0f});  // five values: a list of eight
        if (i % 3 == 0) p.savedflip.set(key, i % 2 == 0);
        if (i % 5 == 0) p.storage.set("Stored" + std::to_string(i), -i);
    }
    p.storedPosValues.set("Bow2(Clone)ACNumber7", 2.5f);  // a key of another table again
    // The key has ten characters but fourteen bytes in UTF-8, so a length counted in characters
    // would show. The value is the lowest an int can hold.
    p.storedValues.set("Jupe été 夏", std::numeric_limits<int>::min());
    p.SavedPositionList = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    p.selectedSection = 2996;
    p.EyesCovered = p.MainPanelClosed = true;
    return p;
}

// The tables stay the same for every caller and only the flipped names vary, so a difference
// between two cases comes from the name list. "Item3" is also a table key, which makes such a name
// a text that occurs twice in the record.
HistoryData undoState(std::vector<std::string> flipped) {
    HistoryData h;
    h.historystateversion = 7;
    for (int i = 0; i < 30; ++i) {
        // Keys 0 to 23 are plain and 24 to 29 carry the copy suffix. The flips below fall on 0, 12
        // and 24, so they touch both kinds.
        std::string key = i < 24 ? "Item" + std::to_string(i) : "Bow2(Clone)ACNumber" + std::to_string(i);
        h.storedValues.set(key, 30 - i);
        h.itemPos.set(key, {0.25f * i, -1.5f + i, 0.0f});
        if (i % 12 == 0) h.savedflip.set(key, true);
    }
    h.FlippedNames = std::move(flipped);
    h.ThereHasBeenMovement = true;
    return h;
}

PersistentData labels(std::vector<std::string> text) {
    PersistentData l;
    l.SavedFileText = std::move(text);
    return l;
}

// Fills slots 0, 10, 20 and so on, and leaves nine empty ones between: 2997 slots give 300 labels,
// 513 give 52. The text includes the index, so no two labels are equal.
std::vector<std::string> everyTenth(std::size_t n, const std::string& label) {
    std::vector<std::string> out(n);
    for (std::size_t i = 0; i < n; i += 10) out[i] = label + std::to_string(i);
    return out;
}

// Pairs of labels of each length that differ in one letter only (the first, a middle or the last),
// each given twice: a text compare or hash that misses that letter shares the two.
std::vector<std::string> alikeButForOneLetter() {
    std::vector<std::string> out;
    // The lengths lie on and beside 4, 8 and 16, where a compare or hash that works in blocks
    // changes how it treats the remaining letters.
    for (std::size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 40}) {
        // For nine letters these are positions 0, 4 and 8. For a single letter all three are 0,
        // which merely repeats the pair.
        for (std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
            // Both texts have the same length, so a length check cannot tell them apart and the
            // letters have to be compared.
            std::string a(n, 'k'), b(n, 'k');
            b[at] = 'q';
            out.insert(out.end(), {a, b, "", a, b});
        }
    }
    return out;
}

// More distinct labels than the encoder's table first makes room for.
std::vector<std::string> manyDistinct(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back("Look " + std::to_string(i));
    // Every seventh label comes again only after all the distinct ones are in, so it must still be
    // found once the table has grown. For 1500 labels that is 215 repeats.
    for (std::size_t i = 0; i < n; i += 7) out.push_back("Look " + std::to_string(i));
    return out;
}

// Hides the record type behind two callables, so that looks, undo states and labels can stand in
// one array.
struct RecordCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> direct, general;
};

// The record is taken by value and copied into both callables, so a case keeps its own data after
// the temporary it was made from is gone.
template <class Record>
RecordCase recordCase(const char* name, Record r) {
    return {name, [r] { return recordBytes(r, kSaveLibrary); }, [r] { return generalBytes(r); }};
}

}  // namespace

TEST(RecordBytes, AreTheGeneralWritersBytes) {
    const RecordCase cases[] = {
        recordCase("an empty look", PlayerData()),
        recordCase("a full look, keys shared between tables", fullLook()),
        recordCase("an undo state without flipped names", undoState({})),
        recordCase("an undo state, one flipped name", undoState({"Item3"})),
        recordCase("an undo state, a list filled to its capacity", undoState({"a", "b", "c", "d"})),
        recordCase("an undo state, names repeated and apart", undoState({"Item3", "", "Item3", "", "", "x"})),
        recordCase("an undo state, 513 names: a long null run", undoState(everyTenth(513, "n"))),
        recordCase("no labels", labels({})),
        recordCase("every slot, one in ten labelled", labels(everyTenth(2997, "Look "))),
        recordCase("labels in five scripts",
                   labels({"Party look", "夏のお出かけ", "", "파티 룩", "", "夏のお出かけ"})),
        recordCase("more labels than the pages show", labels(std::vector<std::string>(5000, "same"))),
        recordCase("labels repeated in a row", labels({"a", "a", "a", "", "b", "b", "a"})),
        recordCase("empty labels first, then one between others", labels({"", "", "x", "", "y", "", ""})),
        recordCase("labels alike but for one letter", labels(alikeButForOneLetter())),
        recordCase("1500 distinct labels, some again", labels(manyDistinct(1500))),
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto general = c.general();
        // Two refusals would compare equal, so an empty result from the general writer has to fail
        // here before the comparison means anything.
        ASSERT_FALSE(general.empty());
        EXPECT_EQ(c.direct(), general);
    }
}

// The refused cases stand beside accepted ones near the same limit, which shows that the limit and
// not the rest of the record decides.
TEST(RecordBytes, RefuseWhatTheGeneralWriterRefuses) {
    nrbf::Limits shortText, few;
    // The limit is inclusive: the key of 1000 letters is written and the one of 1001 is refused.
    shortText.maxStringBytes = 1000;
    // The state with 60 flipped names is written under this limit, so the tables of undoState fit
    // it and the longer name list is what gets refused.
    few.maxElements = 100;
    nrbf::Limits shorterThanClassNames;
    shorterThanClassNames.maxStringBytes = 64;
    HistoryData fits = undoState({});
    fits.storedValues.set(std::string(1000, 'k'), 1);
    HistoryData longKey = undoState({});
    longKey.storedValues.set(std::string(1001, 'k'), 1);
    HistoryData notText = undoState({});
    // The byte 0xff occurs nowhere in valid UTF-8, so this key cannot be written as text.
    notText.itemPos.set("Skirt\xff", {0, 0, 0});
    HistoryData longList = undoState(std::vector<std::string>(60, "f"));  // a list of 64: fits
    HistoryData tooLong = undoState(std::vector<std::string>(101, "f"));  // 128 slots
    // A long label in every slot: a small file, but copied out it is hundreds of megabytes.
    PersistentData heavy = labels(std::vector<std::string>(2997, std::string(100000, 'w')));
    // The callables hold references to the records and limits above, so this table must not
    // outlive the function.
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> direct, general;
        bool written;
    } cases[] = {
        {"a key at the text limit", [&] { return recordBytes(fits, kSaveLibrary, shortText); },
         [&] { return generalBytes(fits, shortText); }, true},
        {"a key over the text limit", [&] { return recordBytes(longKey, kSaveLibrary, shortText); },
         [&] { return generalBytes(longKey, shortText); }, false},
        {"class names over the text limit",
         [&] { return recordBytes(fits, kSaveLibrary, shorterThanClassNames); },
         [&] { return generalBytes(fits, shorterThanClassNames); }, false},
        {"a key that is not UTF-8", [&] { return recordBytes(notText, kSaveLibrary); },
         [&] { return generalBytes(notText); }, false},
        {"a list within the element limit", [&] { return recordBytes(longList, kSaveLibrary, few); },
         [&] { return generalBytes(longList, few); }, true},
        {"a list over the element limit", [&] { return recordBytes(tooLong, kSaveLibrary, few); },
         [&] { return generalBytes(tooLong, few); }, false},
        {"labels over the budget of their file", [&] { return recordBytes(heavy, kSaveLibrary); },
         [&] { return generalBytes(heavy); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto general = c.general();
        // Checks the general writer against the table first; otherwise both routes could change
        // together and still agree.
        EXPECT_EQ(!general.empty(), c.written);
        EXPECT_EQ(c.direct(), general);
    }
}

namespace {

using Raw = testsupport::NrbfBytes;

// A labels file whose entries all refer to one string, given before the array.
std::vector<std::uint8_t> labelsSharingOneString(std::size_t entries, const std::string& text) {
    Raw r;
    r.labelsRecord(kSaveLibrary);
    // The string takes id 4 ahead of the array with id 3. Each entry is then one byte and a
    // four-byte id, so 2997 entries cost 14985 bytes however long the text is.
    r.u8(6).i32(4).str(text);
    r.u8(17).i32(3).i32(static_cast<std::int32_t>(entries));
    for (std::size_t k = 0; k < entries; ++k) r.u8(9).i32(4);
    r.u8(11);
    return r.b;
}

// The labels array first, then its one string, referred to before it is given.
std::vector<std::uint8_t> labelsReferringAhead() {
    Raw r;
    r.labelsRecord(kSaveLibrary);
    // Both entries name id 4 while that string is still to come, so a reader has to resolve them
    // after the array.
    r.u8(17).i32(3).i32(2).u8(9).i32(4).u8(9).i32(4);
    r.u8(6).i32(4).str("later");
    r.u8(11);
    return r.b;
}

// The canonical labels with a null, a null run and a reference in place of their strings.
std::vector<std::uint8_t> labelsWithNulls(std::uint8_t runKind, std::int32_t run) {
    Raw r;
    r.labelsRecord(kSaveLibrary);
    // The places are one string, one null and the run: a run of 3 gives 5, one of 300 gives 302.
    // For runs of 0 and -1 the length stays at 3, so only the run itself is odd.
    r.u8(17).i32(3).i32(2 + std::max(run, 1));
    r.u8(6).i32(4).str("first").u8(10);
    // This kind holds its count in one byte, so the cases with 300 and -1 use kind 14 and its
    // four-byte count.
    if (runKind == 13) r.u8(13).u8(static_cast<std::uint8_t>(run));
    if (runKind == 14) r.u8(14).i32(run);
    r.u8(11);
    return r.b;
}

std::vector<std::uint8_t> replaced(std::vector<std::uint8_t> bytes, const std::string& from,
                                   const std::string& to) {
    // Only the first occurrence is overwritten, in place. The new text must have the old one's
    // length, or the length stored before it no longer fits.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // A fatal assertion cannot be used in a function that returns a value, so a missing text is
    // recorded as a failure and the bytes go back unchanged.
    EXPECT_NE(at, bytes.end()) << from;
    if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
    return bytes;
}

// The result holds two separate strings with equal text, so a duplicate key has to be found by its
// text and not by its string id.
template <class Record>
std::vector<std::uint8_t> withDuplicateKey(const Record& r, const std::string& a, const std::string& b) {
    return replaced(generalBytes(r), a, b);  // b is a's length: the file stays whole
}

// In the tables below, a file taken directly is also accepted by the general path. The reverse
// does not hold: accepted but not taken directly means that the caller has to fall back.
struct FileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool accepted;  // by the general path
    bool directly;  // by the direct decoder, which then gives the general path's record
};

template <class Record>
void expectAgreement(const std::vector<FileCase>& cases) {
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto general = generalRecord<Record>(c.bytes);
        auto direct = directRecord<Record>(c.bytes);
        EXPECT_EQ(general.has_value(), c.accepted);
        EXPECT_EQ(direct.has_value(), c.directly);
        // Presence was checked just above, so a missing record has already failed the case, and
        // here an empty optional is not read.
        if (direct && general) {
            EXPECT_EQ(*direct, *general);
        }
    }
}

}  // namespace

TEST(RecordBytes, DecodersTakeTheCanonicalLayoutAndLeaveTheRestToTheGeneralPath) {
    auto sample = [](const char* name) { return testsupport::loadNrbfSample(std::string(name) + ".bin"); };
    PlayerData look = fullLook();
    PlayerData shortPosition;
    // Two values are too few for a position, while the five in fullLook are accepted.
    shortPosition.itemPos.set("Shoes1", {1.0f, 2.0f});
    PlayerData twice;
    twice.storedValues.set("Hat1", 1);
    twice.storedValues.set("Hat2", 2);
    // One byte less and one byte more than a whole file: both must be refused, so a decoder has to
    // end exactly at the last byte.
    auto truncated = generalBytes(look);
    truncated.pop_back();
    auto trailing = generalBytes(look);
    trailing.push_back(0);
    expectAgreement<PlayerData>({
        {"the runtime's look", sample("player-basic"), true, true},
        {"the runtime's empty look", sample("player-empty"), true, true},
        {"a full look as the game writes it", generalBytes(look), true, true},
        {"a look under another library", nrbf::Writer("Other, Version=2.0").write(toNrbf(look)), true, true},
        {"a position of two values", generalBytes(shortPosition), false, false},
        {"a key given twice", withDuplicateKey(twice, "Hat2", "Hat1"), false, false},
        {"a key that is not UTF-8", replaced(generalBytes(twice), "Hat2", "Hat\xff"), false, false},
        {"a file cut short", truncated, false, false},
        {"bytes after the end", trailing, false, false},
        {"an undo state", generalBytes(undoState({"x"})), false, false},
    });
    expectAgreement<HistoryData>({
        {"the runtime's undo state", sample("history-basic"), true, true},
        {"an undo state as the game writes it", generalBytes(undoState({"Item3", "", "Item3"})), true, true},
        {"a long null run among the names", generalBytes(undoState(everyTenth(513, "n"))), true, true},
        {"a look", generalBytes(look), false, false},
    });
    // The second and last labels are equal, so the later one is a reference back to a string
    // already given.
    std::vector<std::string> scripts = {"Party look", "夏のお出かけ", "", "파티 룩", "", "夏のお出かけ"};
    expectAgreement<PersistentData>({
        {"the runtime's labels", sample("labels-basic"), true, true},
        {"every slot as the game writes it", generalBytes(labels(everyTenth(2997, "Look "))), true, true},
        {"labels in five scripts", generalBytes(labels(scripts)), true, true},
        {"more labels than the pages show", generalBytes(labels(std::vector<std::string>(4000, "s"))), true,
         true},
        {"labels repeated in a row", generalBytes(labels({"a", "a", "a", "", "b", "b", "a"})), true, true},
        {"a null and a run of nulls", labelsWithNulls(13, 3), true, true},
        {"a long run of nulls", labelsWithNulls(14, 300), true, true},
        {"an empty run of nulls", labelsWithNulls(13, 0), false, false},
        {"a negative run of nulls", labelsWithNulls(14, -1), false, false},
        {"entries that refer to one string given first", labelsSharingOneString(2997, "shared"), true, false},
        {"one long string for every entry, over the budget",
         labelsSharingOneString(2997, std::string(4000, 's')), false, false},
        {"entries that refer to a string given after", labelsReferringAhead(), true, false},
    });
}
