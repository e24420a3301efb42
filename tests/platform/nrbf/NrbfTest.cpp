// The save-file format: the reader against files written by the .NET runtime's own formatter (with
// their JSON read-backs), the writer against the same files, round trips of the collection shapes,
// and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "support/NrbfSamples.hpp"

using namespace platform::nrbf;

namespace {

using testsupport::kPeerLibrary;

std::vector<std::uint8_t> loadBytes(const std::string& name) { return testsupport::loadNrbfSample(name); }
nlohmann::ordered_json loadJson(const std::string& name) { return testsupport::loadNrbfSampleJson(name); }

// A failed read is reported with the reader's own message but does not stop the test: the caller
// gets a null Value, so it has to check before it dereferences object().
Value readOrFail(const std::vector<std::uint8_t>& bytes) {
    Reader reader;
    auto v = reader.read(bytes);
    EXPECT_TRUE(v) << reader.error();
    return v ? *v : Value();
}

// Compares a read value with the peer's JSON form: tables are dictionaries (order kept), lists are
// either List<T> or string arrays, numbers are int32 or float members.
void expectMatches(const Value& v, const nlohmann::ordered_json& j, const std::string& path) {
    // Traces pile up with the recursion, so a mismatch deep in a table prints the path of each
    // enclosing level as well as its own.
    SCOPED_TRACE(path);
    // The JSON side picks the branch, except for numbers: JSON does not tell an int32 from a
    // float, so the type the reader gave the value decides. A float member of 2.0 may stand as 2
    // in the JSON and still goes to the float branch.
    if (j.is_null()) {
        EXPECT_TRUE(v.isNull());
    } else if (j.is_boolean()) {
        // ASSERT leaves only this call of the function, just before the dereference that would
        // need a value. The caller goes on with the next sibling.
        ASSERT_TRUE(v.asBool());
        EXPECT_EQ(*v.asBool(), j.get<bool>());
    } else if (j.is_string()) {
        ASSERT_TRUE(v.asString());
        EXPECT_EQ(*v.asString(), j.get<std::string>());
    } else if (j.is_number() && v.asInt32()) {
        // Compared at 64 bits, so a JSON number outside the int32 range cannot wrap around into a
        // match.
        EXPECT_EQ(*v.asInt32(), j.get<std::int64_t>());
    } else if (j.is_number()) {
        ASSERT_TRUE(v.asFloat());
        // JSON numbers are parsed as double. Narrowing to float first lets a decimal such as 0.1
        // equal the stored float exactly, where comparing as double would fail.
        EXPECT_EQ(*v.asFloat(), j.get<float>());
    }
    // Null, booleans, strings and numbers are settled above; what goes on from here is a JSON
    // object or array.
    if (j.is_primitive()) return;
    if (j.is_object()) {
        auto entries = dictionaryEntries(v);
        ASSERT_TRUE(entries) << "not a dictionary";
        // Must be fatal: the loop below indexes the entries by the JSON's count.
        ASSERT_EQ(entries->size(), j.size());
        std::size_t k = 0;
        // ordered_json keeps the file's order of keys, so walking both sides in step checks the
        // order of the entries as well as their content.
        for (auto it = j.begin(); it != j.end(); ++it, ++k) {
            EXPECT_EQ((*entries)[k].first, it.key());
            expectMatches((*entries)[k].second, it.value(), path + "." + it.key());
        }
        return;
    }
    // Copied out because the items come from two places: the live part of a List<T>, or the whole
    // of a bare array. A bare array of any other element type fails the test.
    std::vector<Value> items;
    if (auto list = listItems(v))
        items = *list;
    else if (const Array* a = v.array(); a && a->element.binary == BinaryType::String)
        items = a->items;
    else
        FAIL() << "not a list";
    ASSERT_EQ(items.size(), j.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        expectMatches(items[k], j[k], path + "[" + std::to_string(k) + "]");
}

// Structural equality of two values, including declared member types.
bool same(const Value& a, const Value& b) {
    // Each of these lines fires when either side has the kind and then demands it of both, so a
    // mixed pair ends here and does not fall through. Value(5) against Value(5.f) is false at the
    // int32 line, although the numbers are equal.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.asBool() || b.asBool()) return a.asBool() && b.asBool() && *a.asBool() == *b.asBool();
    if (a.asInt32() || b.asInt32()) return a.asInt32() && b.asInt32() && *a.asInt32() == *b.asInt32();
    if (a.asFloat() || b.asFloat()) return a.asFloat() && b.asFloat() && *a.asFloat() == *b.asFloat();
    if (a.asString() || b.asString()) return a.asString() && b.asString() && *a.asString() == *b.asString();
    if (const Array* x = a.array()) {
        const Array* y = b.array();
        // The element type counts even when both arrays are empty, and the sizes must agree before
        // the loop indexes both by x's size.
        if (!y || !(x->element == y->element) || x->items.size() != y->items.size()) return false;
        for (std::size_t k = 0; k < x->items.size(); ++k)
            if (!same(x->items[k], y->items[k])) return false;
        return true;
    }
    // Only objects are left to compare. If just b is an array, its object() is null and the pair
    // is unequal. The recursion ends because the values compared here hold no cycles, which the
    // reader refuses.
    const Object* x = a.object();
    const Object* y = b.object();
    if (!x || !y || x->className() != y->className() || x->system() != y->system() || x->size() != y->size())
        return false;
    // Names are compared by position, so the same members in another order make a different
    // object. The declared type is compared too: two null members differ if one is declared a
    // hashtable and the other a string.
    for (std::size_t k = 0; k < x->size(); ++k)
        if (x->name(k) != y->name(k) || !(x->type(k) == y->type(k)) || !same(x->values[k], y->values[k]))
            return false;
    return true;
}

using testsupport::kNrbfSamples;

}  // namespace

TEST(Nrbf, SamplesReadAsTheRuntimeReadsThem) {
    for (std::string name : kNrbfSamples) {
        SCOPED_TRACE(name);
        Value root = readOrFail(loadBytes(name + ".bin"));
        nlohmann::ordered_json expected = loadJson(name + ".json");
        const Object* record = root.object();
        // Also catches a failed read, which readOrFail() turned into a null Value.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->className(), expected["class"].get<std::string>());
        EXPECT_FALSE(record->system());
        const auto& fields = expected["fields"];
        ASSERT_EQ(record->size(), fields.size());
        std::size_t k = 0;
        // The member order is part of the layout, so members are matched by position and their
        // names checked, not looked up by name.
        for (auto it = fields.begin(); it != fields.end(); ++it, ++k) {
            EXPECT_EQ(record->name(k), it.key());
            expectMatches(record->values[k], it.value(), it.key());
        }
    }
}

TEST(Nrbf, SamplesWrittenBackKeepTheRuntimesLayout) {
    for (std::string name : kNrbfSamples) {
        SCOPED_TRACE(name);
        auto original = loadBytes(name + ".bin");
        Value root = readOrFail(original);
        auto written = Writer(kPeerLibrary).write(root);
        // The same bytes, object numbering included: under the runtime's library name nothing differs.
        EXPECT_EQ(written, original);
        // Adds to the byte comparison when that fails: if this still holds, only the layout or
        // numbering moved, and if not, content was lost.
        EXPECT_TRUE(same(readOrFail(written), root));
    }
}

TEST(Nrbf, CollectionShapesRoundTrip) {
    Entries many;
    // Values run -3, 4, 11 up to 270: one is negative and no two are equal, so a shifted or
    // swapped entry cannot pass unnoticed.
    for (int k = 0; k < 40; ++k) many.emplace_back("Item" + std::to_string(k), Value(k * 7 - 3));
    // With its ending this is 20,004 bytes, whose length takes three 7-bit groups (0xA4 0x9C
    // 0x01), while the 200-byte string below takes two. The distinct ending shows that the tail
    // survived.
    std::string longText(20000, 'x');
    longText += "Ende";
    auto strings = std::make_shared<Array>();
    strings->element = MemberType::string();
    // Nulls on their own and in a pair, and a repeated text, between strings whose positions must
    // hold.
    strings->items = {Value("a"), Value(), Value("a"), Value(), Value(), Value("b")};
    // Adds 300 nulls in a row, more than a one-byte run count can hold (255). The array ends up
    // with 307 items, and "last" shows that the reader stepped over exactly the right number.
    strings->items.resize(strings->items.size() + 300);
    strings->items.push_back(Value("last"));

    struct Case {
        const char* name;
        MemberType member;
        Value value;
    };
    const TypeArg floats = TypeArg::listOf(TypeArg::single());
    // The non-ASCII keys cover characters of two, three and four UTF-8 bytes, where a length
    // counted in characters would differ from the length in bytes. The lists as values include an
    // empty one next to a filled one.
    const Case cases[] = {
        {"empty dictionary", dictionaryType(TypeArg::int32()), makeDictionary(TypeArg::int32(), {})},
        {"many entries", dictionaryType(TypeArg::int32()), makeDictionary(TypeArg::int32(), many)},
        {"non-ASCII keys", dictionaryType(TypeArg::boolean()),
         makeDictionary(TypeArg::boolean(),
                        {{"Kleid-Ä", Value(true)}, {"髪の毛2", Value(false)}, {"👗", Value(true)}})},
        {"long strings", dictionaryType(TypeArg::string()),
         makeDictionary(TypeArg::string(),
                        {{longText, Value(std::string(200, 'y'))}, {"k", Value(longText)}})},
        {"lists as values", dictionaryType(floats),
         makeDictionary(floats,
                        {{"Eyes1", makeList(TypeArg::single(), {Value(0.f), Value(-1.5f), Value(2.f)})},
                         {"Bow2(Clone)ACNumber1", makeList(TypeArg::single(), {})}})},
        {"list of text", listType(TypeArg::string()),
         makeList(TypeArg::string(), {Value("Hair3"), Value(), Value("Hair3"), Value("Shoes1"), Value("x")})},
        {"string array with null runs", MemberType::stringArray(), Value(strings)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = std::make_shared<Object>("Record");
        // The members around the table are the check on its extent: if the table were read too
        // short or too long, "after" would come out wrong or the read would fail.
        rec->add("before", MemberType::primitiveOf(PrimitiveType::Int32), Value(-7));
        rec->add("table", c.member, c.value);
        // A null still carries its declared type, which has to be written and read back for same()
        // to hold.
        rec->add("missing", hashtableType(), Value());
        rec->add("after", MemberType::primitiveOf(PrimitiveType::Boolean), Value(true));
        Value root(rec);
        auto bytes = Writer("Game, Version=1.0.0.0").write(root);
        Value back = readOrFail(bytes);
        EXPECT_TRUE(same(back, root));
    }
}

// The writer converts nothing: a value that does not fit its member's declared type makes write()
// return no bytes at all, not a partial file. Null fits a string member because strings are
// references.
TEST(Nrbf, ValuesThatDoNotFitTheirTypeAreNotWritten) {
    struct Case {
        const char* name;
        MemberType type;
        Value value;
        bool writes;
    };
    const Case cases[] = {
        {"int32 member", MemberType::primitiveOf(PrimitiveType::Int32), Value(5), true},
        {"int32 member holding a float", MemberType::primitiveOf(PrimitiveType::Int32), Value(5.f), false},
        {"boolean member holding text", MemberType::primitiveOf(PrimitiveType::Boolean), Value("true"),
         false},
        {"string member holding null", MemberType::string(), Value(), true},
        {"string member holding a list", MemberType::string(), makeList(TypeArg::int32(), {}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = std::make_shared<Object>("Record");
        rec->add("m", c.type, c.value);
        EXPECT_EQ(Writer("Game").write(Value(rec)).empty(), !c.writes);
    }
    // The root must be an object, since a stream has no record for a bare number at its top.
    EXPECT_TRUE(Writer("Game").write(Value(3)).empty());
}

TEST(Nrbf, DictionariesAreLaidOutAsTheRuntimeGrowsThem) {
    struct Case {
        std::size_t entries;
        std::int32_t hashSize;  // the runtime's bucket count after adding that many entries
    };
    // The counts sit around the steps of growth. The runtime doubles the size and takes the next
    // prime from its table, giving 3, 7, 17, 37, 89: three entries fill 3 buckets, the fourth
    // moves to 7, the eighth to 17, and 40 entries need 89.
    for (Case c : {Case{0, 0}, Case{1, 3}, Case{3, 3}, Case{4, 7}, Case{8, 17}, Case{40, 89}}) {
        SCOPED_TRACE(c.entries);
        Entries entries;
        for (std::size_t k = 0; k < c.entries; ++k)
            entries.emplace_back("k" + std::to_string(k), Value(int(k)));
        Value dict = makeDictionary(TypeArg::int32(), entries);
        const Object* o = dict.object();
        ASSERT_TRUE(o);
        EXPECT_EQ(*o->member("HashSize")->asInt32(), c.hashSize);
        // The runtime raises Version once per entry added, so a dictionary built at one go has to
        // carry the count of its entries.
        EXPECT_EQ(*o->member("Version")->asInt32(), static_cast<std::int32_t>(c.entries));
        // An empty dictionary leaves this member out altogether instead of holding an empty array,
        // so its class has one member fewer.
        EXPECT_EQ(o->member("KeyValuePairs") != nullptr, c.entries > 0);
        auto back = dictionaryEntries(dict);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), c.entries);
        for (std::size_t k = 0; k < c.entries; ++k) EXPECT_EQ((*back)[k].first, "k" + std::to_string(k));
    }
    // Lists keep room as the runtime's growth leaves it: 3 items in 4 slots, 5 in 8.
    for (auto [n, capacity] : {std::pair<int, std::size_t>{0, 0}, {3, 4}, {5, 8}}) {
        // _items holds the slots, spare ones included, while listItems() must give back only the
        // live items. For n = 5 that is 8 slots and 5 items.
        Value list = makeList(TypeArg::single(), std::vector<Value>(n, Value(1.f)));
        EXPECT_EQ(list.object()->member("_items")->array()->items.size(), capacity);
        EXPECT_EQ(listItems(list)->size(), static_cast<std::size_t>(n));
    }
}

// The layouts of dictionaries and lists are shared by type, and a caller making ever more types
// neither grows the shared table without end nor gets a wrong layout once it is full.
TEST(Nrbf, CollectionLayoutsAreSharedPerTypeAndRightPastTheCacheBound) {
    // Each further type is a list of the one four places back, so the four basic types nest side
    // by side: index 4 is a list of int32, index 8 a list of those, and the last four are 49 lists
    // deep. No type repeats.
    std::vector<TypeArg> types{TypeArg::int32(), TypeArg::single(), TypeArg::boolean(), TypeArg::string()};
    while (types.size() < 200) types.push_back(TypeArg::listOf(types[types.size() - 4]));
    for (const TypeArg& t : types) {
        // The names grow with each level of nesting, so the trace shows only their start.
        SCOPED_TRACE(t.qualifiedName.substr(0, 120));
        // Both shapes are needed because they have different layouts: only the dictionary with an
        // entry ends in KeyValuePairs. The null value does no harm, as nothing is written here.
        const Value a = makeDictionary(t, {}), b = makeDictionary(t, {{"k", Value()}});
        ASSERT_NE(a.object(), nullptr);
        ASSERT_NE(b.object(), nullptr);
        EXPECT_EQ(a.object()->layout->className, dictionaryClassName(t));
        EXPECT_EQ(b.object()->layout->className, dictionaryClassName(t));
        EXPECT_EQ(b.object()->layout->names.back(), "KeyValuePairs");
        const Value list = makeList(t, {});
        ASSERT_NE(list.object(), nullptr);
        EXPECT_EQ(list.object()->layout->className, listClassName(t));
    }
    // The game's own types come first in any run, so they stay shared.
    for (const TypeArg& t : {TypeArg::int32(), TypeArg::listOf(TypeArg::single())}) {
        // Compares the layout pointers, not their content: two separate calls must hand out the
        // very same layout object. Both types are among the first six of the loop above.
        EXPECT_EQ(makeDictionary(t, {}).object()->layout, makeDictionary(t, {}).object()->layout);
        EXPECT_EQ(makeList(t, {}).object()->layout, makeList(t, {}).object()->layout);
    }
}

TEST(Nrbf, EveryTruncationIsRefused) {
    // One reader serves all samples on purpose, so that anything left over from a refused read
    // would show up in a later one.
    Reader reader;
    for (std::string name : kNrbfSamples) {
        SCOPED_TRACE(name);
        auto bytes = loadBytes(name + ".bin");
        // Every prefix of one sample; a spread of prefixes of the others, which end inside other records.
        const std::size_t stride = name == "player-basic" ? 1 : 13;
        // Starts at the empty input and stops one byte short of the whole file at the latest.
        for (std::size_t n = 0; n < bytes.size(); n += stride) {
            std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            auto v = reader.read(prefix);
            ASSERT_FALSE(v) << "prefix of " << n << " bytes was accepted";
            ASSERT_FALSE(reader.error().empty()) << n;
        }
        // After all those refusals the same reader must still take the whole file, and its old
        // error text must be gone.
        EXPECT_TRUE(reader.read(bytes)) << reader.error();
        EXPECT_TRUE(reader.error().empty());
    }
}

namespace {

// Builds small streams by hand, so each damaged case differs from a good one in one place.
struct Stream {
    // The calls append here and return the stream, so a case reads left to right in the order of
    // its bytes. Nothing is checked, which is what lets a case be wrong.
    std::vector<std::uint8_t> b;
    Stream& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Low byte first, whatever the host's byte order. The shift is done unsigned so that negative
    // ids work too: -5 becomes FB FF FF FF.
    Stream& i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    // The length goes out as a single byte, so this is right only for strings of up to 127 bytes;
    // from 128 on, the format needs a second 7-bit group.
    Stream& str(const std::string& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0 names the root object's id and the format version 1.0, then record 12 defines
    // library 2, to which the root class refers. Ids 1 and 2 are therefore taken by the usual root
    // and the library, and the cases number their objects from 3.
    Stream& header(std::int32_t root = 1) {
        return u8(0).i32(root).i32(-1).i32(1).i32(0).u8(12).i32(2).str("Game");
    }
    // Root class 1 with one Object member, whose value record the caller adds.
    Stream& rootWithObjectMember() { return u8(5).i32(1).str("R").i32(1).str("m").u8(2).i32(2); }
    // A system class carries no library id, unlike the root. Its one member "next" is declared as
    // Object, so the caller must add the record for its value; references there build chains and
    // cycles.
    Stream& sysClass(std::int32_t id) { return u8(4).i32(id).str("S").i32(1).str("next").u8(2); }
};

}  // namespace

// The reasons also pin down when a fault is found. References are resolved after the reading, so a
// forward one is fine, and a self-reference followed by a bad record is reported as the bad
// record, not as a cycle.
TEST(Nrbf, DamagedStreamsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // empty: the stream is good
        // Left as {} in most cases, which keeps the default limits; a case sets one limit low so
        // that a small stream can exceed it.
        Limits limits;
    };
    // 57 bytes in all, with a five-byte string: valid by default, but refused under the limits of
    // 20 bytes and of 4 string bytes below.
    auto good = Stream().header().rootWithObjectMember().u8(6).i32(3).str("hello").u8(11).b;
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // An array of strings with ids first, 10, 11, ... and last: a large id met early may come again
    // once many objects have been defined.
    auto strings = [](std::int32_t first, std::int32_t count, std::int32_t last) {
        Stream s;
        s.header().rootWithObjectMember().u8(9).i32(3).u8(17).i32(3).i32(count);
        s.u8(6).i32(first).str("a");
        // The ids between run from 10 to 10 + count - 3, so 700 strings use 10 to 707. They stay
        // clear of 1 to 3, which are taken, and of 1500, so the last id alone decides whether
        // there is a duplicate.
        for (std::int32_t k = 0; k < count - 2; ++k) s.u8(6).i32(10 + k).str("b");
        s.u8(6).i32(last).str("c");
        return s.u8(11).b;
    };
    // Two cases count 5000 elements and fail differently. The numbers of a primitive array each
    // take bytes, so the count can be held against the data left at once. A string array may pack
    // many nulls into one short record, so its shortage shows only when the end record turns up
    // inside it. In the chain case, objects 3, 4 and 5 hang on each other under a depth limit of
    // 2.
    const Case cases[] = {
        {"good", good, "", {}},
        {"reference to an object that never comes",
         Stream().header().rootWithObjectMember().u8(9).i32(99).u8(11).b,
         "undefined object",
         {}},
        {"forward reference that resolves",
         Stream().header().rootWithObjectMember().u8(9).i32(3).u8(6).i32(3).str("x").u8(11).b,
         "",
         {}},
        {"one id used twice",
         Stream().header().rootWithObjectMember().u8(6).i32(1).str("x").u8(11).b,
         "defined twice",
         {}},
        {"unknown record kind",
         Stream().header().rootWithObjectMember().u8(0x16).u8(11).b,
         "record kind",
         {}},
        {"members without types",
         Stream().header().u8(3).i32(1).str("R").i32(0).i32(2).u8(11).b,
         "record kind",
         {}},
        {"string longer than the data",
         Stream().header().rootWithObjectMember().u8(6).i32(3).u8(0x40).u8('a').u8(11).b,
         "longer than the data",
         {}},
        {"length with too many 7-bit groups",
         Stream()
             .header()
             .rootWithObjectMember()
             .u8(6)
             .i32(3)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0x01)
             .b,
         "bad string length",
         {}},
        {"string over the limit", good, "longer than the limit", Limits{.maxStringBytes = 4}},
        {"array count over the limit",
         Stream().header().rootWithObjectMember().u8(9).i32(3).u8(17).i32(3).i32(0x7FFFFFFF).u8(11).b,
         "over the limit",
         {}},
        {"array count beyond the data",
         Stream().header().rootWithObjectMember().u8(9).i32(3).u8(15).i32(3).i32(5000).u8(8).u8(11).b,
         "beyond the data",
         {}},
        {"fewer elements than counted",
         Stream().header().rootWithObjectMember().u8(9).i32(3).u8(17).i32(3).i32(5000).u8(11).b,
         "ends inside an object",
         {}},
        {"negative member count", Stream().header().u8(5).i32(1).str("R").i32(-1).b, "negative", {}},
        {"null run past the array's end",
         Stream().header().rootWithObjectMember().u8(9).i32(3).u8(17).i32(3).i32(2).u8(13).u8(3).u8(11).b,
         "past the end",
         {}},
        {"object referring to itself",
         Stream().header().rootWithObjectMember().u8(9).i32(3).sysClass(3).u8(9).i32(3).u8(11).b,
         "cycle",
         {}},
        {"object referring to itself in a file damaged after it",
         Stream().header().rootWithObjectMember().u8(9).i32(3).sysClass(3).u8(9).i32(3).u8(0x16).u8(11).b,
         "record kind",
         {}},
        {"large id used twice", strings(100000, 3, 100000), "defined twice", {}},
        {"negative id used twice", strings(-5, 3, -5), "defined twice", {}},
        {"large id used again after many objects", strings(1500, 700, 1500), "defined twice", {}},
        {"many strings with distinct ids", strings(1500, 700, 1501), "", {}},
        {"chain deeper than the limit",
         Stream()
             .header()
             .rootWithObjectMember()
             .u8(9)
             .i32(3)
             .sysClass(3)
             .u8(9)
             .i32(4)
             .sysClass(4)
             .u8(9)
             .i32(5)
             .sysClass(5)
             .u8(10)
             .u8(11)
             .b,
         "deeper than the limit", Limits{.maxDepth = 2}},
        {"bytes after the end", trailing, "after the end", {}},
        {"root that is not there",
         Stream().header(7).rootWithObjectMember().u8(10).u8(11).b,
         "root object",
         {}},
        {"text that is not UTF-8",
         Stream().header().rootWithObjectMember().u8(6).i32(3).str("\xC3(").u8(11).b,
         "UTF-8",
         {}},
        {"long text broken past its ASCII start",
         Stream().header().rootWithObjectMember().u8(6).i32(3).str("Look at the beach \xC3(").u8(11).b,
         "UTF-8",
         {}},
        {"long text with a surrogate at its end",
         Stream().header().rootWithObjectMember().u8(6).i32(3).str("Summer dress \xED\xA0\x80").u8(11).b,
         "UTF-8",
         {}},
        {"long text of every width",
         Stream()
             .header()
             .rootWithObjectMember()
             .u8(6)
             .i32(3)
             .str("Caf\xC3\xA9 \xE2\x82\xAC in the garden \xF0\x9F\x91\x97")
             .u8(11)
             .b,
         "",
         {}},
        {"boolean that is neither",
         Stream().header().u8(5).i32(1).str("R").i32(1).str("b").u8(0).u8(1).i32(2).u8(2).u8(11).b,
         "bad boolean",
         {}},
        {"class of an unknown library",
         Stream().header().u8(5).i32(1).str("R").i32(0).i32(9).u8(11).b,
         "unknown library",
         {}},
        {"file over the size limit", good, "larger than", Limits{.maxBytes = 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader reader(c.limits);
        auto v = reader.read(c.bytes);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(v) << reader.error();
            continue;
        }
        EXPECT_FALSE(v);
        // Looks for a part of the message, which proves that the intended check refused the stream
        // and not another one along the way, without fixing the full wording.
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << reader.error();
    }
}

TEST(Nrbf, CorruptedSampleBytesAreRefused) {
    // Id 3 is stored low byte first, and the null record (10) after it narrows the search to the
    // wanted place.
    auto bytes = loadBytes("player-basic.bin");
    // The first MemberReference of the root record (storedValues -> id 3) and the first string length.
    const std::vector<std::uint8_t> ref = {9, 3, 0, 0, 0, 10};
    auto refAt = std::search(bytes.begin(), bytes.end(), ref.begin(), ref.end()) - bytes.begin();
    // If the pattern is not found, refAt equals the size of the file, and the offsets below would
    // write past its end.
    ASSERT_LT(static_cast<std::size_t>(refAt), bytes.size());
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        const char* reason;
    };
    // Offset 22 is the length byte of the library name: 17 bytes of header, the record kind and a
    // four-byte id come before it. The top bit of 0xFF also makes the name's first byte part of
    // the length. At refAt + 1 lies the low byte of the id, so 3 becomes 126 or 0.
    const Case cases[] = {
        {"reference to a missing id", static_cast<std::size_t>(refAt) + 1, 0x7E, "undefined object"},
        {"reference made null-id", static_cast<std::size_t>(refAt) + 1, 0, "id 0"},
        {"library name length past the end", 22, 0xFF, "string longer"},
        {"reference record turned unknown", static_cast<std::size_t>(refAt), 0x03, "record kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that just one byte differs from the good file.
        auto damaged = bytes;
        damaged[c.offset] = c.value;
        Reader reader;
        EXPECT_FALSE(reader.read(damaged));
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << reader.error();
    }
}
