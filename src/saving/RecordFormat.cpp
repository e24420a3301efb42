/*
 * Holds the member tables of the three save records and decides whether a decoded object fits one
 * of them. schemaOfRecord picks the table by class name; checkRecord then compares the member
 * count and, member by member, the name, the declared type and the value, stopping at the first
 * mismatch with a text that says where it is. memberTypeOf supplies the declared types the checks
 * compare against. The builders at the end wrap plain entries and items in the same collection
 * types.
 */
#include "saving/RecordFormat.hpp"

#include <array>
#include <unordered_set>

#include "platform/core/SeededHash.hpp"

namespace game {

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::TypeArg;
using nrbf::Value;

const char* const kSaveLibrary = "DressUp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

using K = MemberKind;

// The schemas, and below the type arguments and member types made from them, are process-wide on purpose, as
// a constant of the compiled-in schema: immutable once made (a function-local static, made safely on first
// use from any thread), bounded, never from a file.
const std::array<RecordSchema, 3>& schemas() {
    // The order of members is part of the format: checkRecord compares the member at position i
    // with entry i here, so moving, adding or removing a line changes which files are accepted.
    static const std::array<RecordSchema, 3> all{{
        {"PlayerData",
         {{"level", K::Int32},
          {"health", K::Int32},
          {"storedValues", K::IntTable},
          {"personalDetails", K::Hashtable},
          {"storage", K::IntTable},
          {"storedPosValues", K::FloatTable},
          {"itemPos", K::PositionTable},
          {"SavedPositionList", K::FloatList},
          {"saveNames", K::StringArray},
          {"saveSlot", K::Int32},
          {"selectedSection", K::Int32},
          {"selectedPose", K::Int32},
          {"selectedColour", K::Int32},
          {"SecondSelectedColour", K::Int32},
          {"SelectedEyeColour", K::Int32},
          {"SelectedSkinColour", K::Int32},
          {"SelectedShirtColour", K::Int32},
          {"SelectedJacketColour", K::Int32},
          {"SelectedDressColour", K::Int32},
          {"SelectedBottomColour", K::Int32},
          {"BaseLegsHidden", K::Boolean},
          {"CustomPoseButNoHandsLeft", K::Boolean},
          {"CustomPoseButNoHandsRight", K::Boolean},
          {"EyesCovered", K::Boolean},
          {"CustomPoseAndHandsLeft", K::Boolean},
          {"CustomPoseAndHandsRight", K::Boolean},
          {"MainPanelClosed", K::Boolean},
          {"savedflip", K::BoolTable}}},
        {"HistoryData",
         {{"storedValues", K::IntTable},
          {"historystateversion", K::Int32},
          {"storage", K::IntTable},
          {"storedPosValues", K::FloatTable},
          {"itemPos", K::PositionTable},
          {"SavedPositionList", K::FloatList},
          {"saveNames", K::StringArray},
          {"selectedPose", K::Int32},
          {"selectedColour", K::Int32},
          {"CustomNoHands", K::Boolean},
          {"CustomHands", K::Boolean},
          {"CustomLegs", K::Boolean},
          {"BaseLegsHidden", K::Boolean},
          {"CustomPoseButNoHandsLeft", K::Boolean},
          {"CustomPoseButNoHandsRight", K::Boolean},
          {"EyesCovered", K::Boolean},
          {"CustomPoseAndHandsLeft", K::Boolean},
          {"CustomPoseAndHandsRight", K::Boolean},
          {"ThereHasBeenMovement", K::Boolean},
          {"savedflip", K::BoolTable},
          {"FlippedNames", K::StringList}}},
        {"PersistentData", {{"SavedFileText", K::StringArray}}},
    }};
    return all;
}

// The default stands for PositionTable, whose values are lists of floats. Call it for the four
// table kinds only: another kind would get the position type without any complaint.
const TypeArg& tableValueArg(MemberKind kind) {
    static const TypeArg ints = TypeArg::int32(), floats = TypeArg::single(), bools = TypeArg::boolean(),
                         positions = TypeArg::listOf(TypeArg::single());
    switch (kind) {
        case K::IntTable:
            return ints;
        case K::FloatTable:
            return floats;
        case K::BoolTable:
            return bools;
        default:
            return positions;
    }
}

// A type name without its assembly parts: files written by other runtimes name other versions of
// the core library, and the game's own classes may come from any library.
std::string plainTypeName(std::string_view name) {
    // Brackets either list generic arguments ("`2[...]") or hold one qualified argument ("[T, asm]");
    // a comma inside the latter starts its assembly part, which runs to that bracket's end.
    std::string out;
    // One entry for each open bracket: true when it holds a single qualified argument, false when
    // it lists arguments or array ranks. The innermost bracket decides what a comma means.
    std::vector<bool> typeBracket;
    std::size_t skipDepth = 0;  // > 0: skipping until the bracket at this depth closes
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[') {
            char before = i > 0 ? name[i - 1] : ' ';
            // A bracket holds one argument only if it opens directly inside a list, after '[' or
            // ','. In "D`2[[A, x],[B, y]]" the first bracket follows '2' and is a list, the next
            // two are arguments, and the result is "D`2[[A],[B]]". The comma between the arguments
            // belongs to the list and is kept.
            typeBracket.push_back(!typeBracket.empty() && !typeBracket.back() &&
                                  (before == '[' || before == ','));
            if (!skipDepth) out += c;
        } else if (c == ']') {
            // A closing bracket without an opening one ends the name with what was gathered so
            // far.
            if (typeBracket.empty()) return out;
            // Must come before the pop, because skipDepth counts the bracket now closing. With
            // skipping ended here, that bracket itself is still written below.
            if (skipDepth == typeBracket.size()) skipDepth = 0;
            typeBracket.pop_back();
            if (!skipDepth) out += c;
        } else if (skipDepth) {
            continue;
        } else if (c == ',' && typeBracket.empty()) {
            // Outside all brackets a comma starts the assembly part of the whole name, so nothing
            // after it matters.
            break;
        } else if (c == ',' && typeBracket.back()) {
            // Brackets met while skipping are still pushed and popped, so an inner ']' does not
            // end the skipping too early.
            skipDepth = typeBracket.size();
        } else {
            out += c;
        }
    }
    return out;
}

// Compares declared types as far as each sort carries detail: the primitive for primitives and
// their arrays, the class name for classes. The raw names are tried first, which spares stripping
// both when they are already equal.
bool sameType(const MemberType& got, const MemberType& want) {
    if (got.binary != want.binary) return false;
    if (got.binary == BinaryType::Primitive || got.binary == BinaryType::PrimitiveArray)
        return got.primitive == want.primitive;
    if (got.binary == BinaryType::SystemClass || got.binary == BinaryType::Class)
        return got.className == want.className ||
               plainTypeName(got.className) == plainTypeName(want.className);
    // For the remaining sorts, text and text arrays among them, an equal binary type is enough.
    return true;
}

// Looks at the class of the object itself, whereas sameType looks at what the member was declared
// as. An object not marked as a system class fails even if its name matches.
bool isClass(const Value& v, const MemberType& type) {
    const nrbf::Object* o = v.object();
    return o && o->system() &&
           (o->className() == type.className ||
            plainTypeName(o->className()) == plainTypeName(type.className));
}

// Null passes only when no minimum is asked for: a FloatList member may be null, but a position,
// which needs three values, may not.
bool floatList(const Value& v, std::size_t least = 0) {
    if (v.isNull()) return least == 0;
    if (!isClass(v, memberTypeOf(K::FloatList))) return false;
    auto items = nrbf::listView(v);
    if (!items || items->size() < least) return false;
    for (const Value& x : *items)
        if (!x.asFloat()) return false;
    return true;
}

// The first key a table holds twice, or null. The runtime never writes one and refuses to read one.
const std::string* repeatedKey(const nrbf::DictionaryView& table) {
    std::size_t n = table.size();
    // Short tables are compared pair by pair, at most 16 * 15 / 2 = 120 comparisons, without
    // building a set. Longer ones use a set of views, so the number of comparisons does not grow
    // with the square of the size.
    if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (table.key(i) == table.key(j)) return &table.key(i);
        return nullptr;
    }
    std::unordered_set<std::string_view, platform::SeededHash> seen;
    seen.reserve(n);
    // The views and the returned pointer refer to the table's own keys, so neither may be used
    // after the table is gone.
    for (std::size_t i = 0; i < n; ++i)
        if (!seen.insert(table.key(i)).second) return &table.key(i);
    return nullptr;
}

bool textOrNull(const Value& v) { return v.isNull() || v.asString(); }

// An item's position: x, y and z at least (the runtime's own records keep three).
constexpr std::size_t kPositionValues = 3;

// What is wrong with the value of the member `where` names, or "".
std::string checkValue(const Value& v, MemberKind kind, const std::string& where) {
    // Numbers and booleans must be present, while each collection kind accepts null. Readers of a
    // checked record rely on this when they dereference scalars but test collections for null
    // first.
    switch (kind) {
        case K::Int32:
            // The accessor gives a pointer that is null for another type, so this tests the type
            // and a stored 0 passes.
            return v.asInt32() ? "" : where + " is not a 32-bit integer";
        case K::Boolean:
            return v.asBool() ? "" : where + " is not a boolean";
        case K::FloatList:
            return floatList(v) ? "" : where + " is not a list of floats";
        case K::StringList: {
            if (v.isNull()) return "";
            auto items = isClass(v, memberTypeOf(kind)) ? nrbf::listView(v) : std::nullopt;
            if (!items) return where + " is not a list of text";
            for (const Value& x : *items)
                if (!textOrNull(x)) return where + " holds something other than text";
            return "";
        }
        case K::StringArray: {
            if (v.isNull()) return "";
            const nrbf::Array* a = v.array();
            // The declared element type counts, not just the contents: an array of general objects
            // is refused even if all its items are text.
            if (!a || a->element.binary != BinaryType::String) return where + " is not an array of text";
            for (const Value& x : a->items)
                if (!textOrNull(x)) return where + " holds something other than text";
            return "";
        }
        case K::Hashtable: {
            if (v.isNull()) return "";
            auto entries = nrbf::hashtableEntries(v);
            if (!entries) return where + " is not a hash table";
            // Holds views of the keys in `entries`, which is declared earlier and therefore
            // outlives the set.
            std::unordered_set<std::string_view, platform::SeededHash> seen;
            for (const auto& e : *entries) {
                if (!textOrNull(e.second)) return where + " holds a value other than text";
                if (!seen.insert(e.first).second)
                    return "table '" + where + "' repeats key '" + e.first + "'";
            }
            return "";
        }
        default:
            break;
    }
    // Tables.
    if (v.isNull()) return "";
    auto table = isClass(v, memberTypeOf(kind)) ? nrbf::dictionaryView(v) : std::nullopt;
    if (!table) return where + " is not the expected table";
    for (std::size_t k = 0; k < table->size(); ++k) {
        const Value& value = table->value(k);
        // The last case is PositionTable. A list that is null, too short or not made of floats
        // fails here, and the next test tells these apart for the message.
        bool ok = kind == K::IntTable     ? value.asInt32() != nullptr
                  : kind == K::FloatTable ? value.asFloat() != nullptr
                  : kind == K::BoolTable  ? value.asBool() != nullptr
                                          : floatList(value, kPositionValues);
        // Asked again without a minimum, a null or short list of floats passes, so it is reported
        // as too short. A list holding another type falls through to the general message.
        if (!ok && kind == K::PositionTable && floatList(value))
            return where + " has a position of fewer than " + std::to_string(kPositionValues) +
                   " values under \"" + table->key(k) + "\"";
        if (!ok) return where + " has a value of the wrong kind under \"" + table->key(k) + "\"";
    }
    // Looked for only after every value has passed, so a table with both faults is reported for
    // its value.
    if (const std::string* twice = repeatedKey(*table))
        return "table '" + where + "' repeats key '" + *twice + "'";
    return "";
}

}  // namespace

// The match is exact, so a name with assembly parts has to be stripped first, as schemaOfRecord
// does. The pointer stays valid for the life of the process because the schemas are static.
const RecordSchema* recordSchema(std::string_view className) {
    for (const RecordSchema& s : schemas())
        if (s.className == className) return &s;
    return nullptr;
}

// A system object gives null even if its stripped name equals a record's.
const RecordSchema* schemaOfRecord(const Value& root) {
    const nrbf::Object* o = root.object();
    return o && !o->system() ? recordSchema(plainTypeName(o->className())) : nullptr;
}

const MemberType& memberTypeOf(MemberKind kind) {
    // Built once: the generic class names are long, and every read record asks for them.
    static const std::vector<MemberType> types = [] {
        std::vector<MemberType> t;
        // Runs over the enumerators by number, so that types[k] belongs to kind k; FloatList, for
        // instance, is number 6. This needs Hashtable to stay the last enumerator and the
        // numbering to have no gaps: a kind placed after it would get no entry, and the lookup at
        // the end would read past the vector.
        for (int k = 0; k <= static_cast<int>(K::Hashtable); ++k) {
            switch (static_cast<K>(k)) {
                case K::Int32:
                    t.push_back(MemberType::primitiveOf(PrimitiveType::Int32));
                    break;
                case K::Boolean:
                    t.push_back(MemberType::primitiveOf(PrimitiveType::Boolean));
                    break;
                case K::FloatList:
                    t.push_back(nrbf::listType(TypeArg::single()));
                    break;
                case K::StringList:
                    t.push_back(nrbf::listType(TypeArg::string()));
                    break;
                case K::StringArray:
                    t.push_back(MemberType::stringArray());
                    break;
                case K::Hashtable:
                    t.push_back(nrbf::hashtableType());
                    break;
                default:
                    // The four table kinds share this branch and differ only in the type of their
                    // values.
                    t.push_back(nrbf::dictionaryType(tableValueArg(static_cast<K>(k))));
                    break;
            }
        }
        return t;
    }();
    return types[static_cast<std::size_t>(kind)];
}

// Fills `why`, if given, only when the result is false. The class is tested here again because a
// caller may choose the schema by other means than schemaOfRecord.
bool checkRecord(const Value& root, const RecordSchema& schema, std::string* why) {
    auto fail = [&](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    const nrbf::Object* o = root.object();
    if (!o || o->system() || plainTypeName(o->className()) != schema.className)
        return fail("the file holds " + (o ? "a " + o->className() : std::string("no object")) + ", not a " +
                    schema.className);
    // Equal counts keep the index into the schema within range below. Together with the comparison
    // by position they also rule out extra, missing and repeated members.
    if (o->size() != schema.members.size())
        return fail(schema.className + " has " + std::to_string(o->size()) + " members, not " +
                    std::to_string(schema.members.size()));
    for (std::size_t i = 0; i < o->size(); ++i) {
        const RecordMember& want = schema.members[i];
        if (o->name(i) != want.name)
            return fail(schema.className + " member " + std::to_string(i + 1) + " is \"" + o->name(i) +
                        "\", not \"" + want.name + "\"");
        // The declaration is tested apart from the value because a null collection has no class of
        // its own: its declared type is all there is to compare.
        if (!sameType(o->type(i), memberTypeOf(want.kind)))
            return fail(schema.className + "." + want.name + " is declared with the wrong type");
        std::string where = schema.className + "." + want.name;
        if (std::string bad = checkValue(o->values[i], want.kind, where); !bad.empty()) return fail(bad);
    }
    return true;
}

// Does not itself look for repeated keys; entries that repeat one would make a table checkRecord
// refuses. `kind` has to be one of the table kinds.
Value tableValue(MemberKind kind, nrbf::Entries entries) {
    return nrbf::makeDictionary(tableValueArg(kind), std::move(entries));
}

Value floatListValue(const std::vector<float>& items) {
    static const TypeArg floats = TypeArg::single();
    return nrbf::makeList(floats, std::vector<Value>(items.begin(), items.end()));
}

// Takes plain strings, so it cannot express a null item. A list that may hold nulls is made from
// values directly.
Value stringListValue(const std::vector<std::string>& items) {
    static const TypeArg strings = TypeArg::string();
    return nrbf::makeList(strings, std::vector<Value>(items.begin(), items.end()));
}

// Takes values instead of strings so that unset slots can stay null.
Value stringArrayValue(std::vector<Value> items) {
    auto a = std::make_shared<nrbf::Array>();
    // checkValue tests this element type, so it is set even for an array without items.
    a->element = MemberType::string();
    a->items = std::move(items);
    return Value(a);
}

}  // namespace game
