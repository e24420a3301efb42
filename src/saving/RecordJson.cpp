/*
 * Converts decoded save records to JSON and back, and reads and prints the JSON text. Going out,
 * recordToJson runs checkRecord first, which is why the converters dereference typed values
 * without testing them, and it charges a byte budget as the tree grows. Coming in, readJson builds
 * a tree from text and recordFromJson walks the schema, taking each member from the tree or giving
 * it an empty value. Converters report trouble by throwing, and the two record functions turn that
 * into an empty result with a reason.
 */
#include "saving/RecordJson.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/core/SeededHash.hpp"
#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Collections.hpp"
#include "saving/KeyedTable.hpp"
#include "saving/RecordFormat.hpp"

namespace game {

namespace nrbf = platform::nrbf;
using nlohmann::ordered_json;
using nrbf::Value;
using K = MemberKind;

namespace {

// Thrown by the converters from JSON with the finished message, so that nested calls need not pass
// failures up by hand. recordFromJson catches it.
struct Bad {
    std::string what;
};

// Carries nothing because the budget itself words the message.
struct OverBudget {};

// What the JSON form of a record takes is charged against the file's budget, as the record's own
// copies are: a string the file holds once may be printed thousands of times.
struct JsonBudget {
    // A reference, so all converters of one record draw on the same budget.
    nrbf::Budget& budget;
    void spend(std::size_t bytes) {
        if (!budget.take(bytes)) throw OverBudget{};
    }
    void node() { spend(nrbf::kSlotCost * 2); }
    void text(const std::string& s) { spend(nrbf::textCost(s.size())); }
};

// Adds a member the caller knows to be new at the end, without the linear search of operator[].
void append(ordered_json& object, const std::string& key, ordered_json value) {
    // Going through the base vector skips the search for an equal key. A key that is already
    // present would end up in the object twice.
    auto& members = object.get_ref<ordered_json::object_t&>();
    static_cast<ordered_json::object_t::Container&>(members).emplace_back(key, std::move(value));
}

// The shortest text that reads back as the same float, as the runtime prints it.
ordered_json floatJson(float f) {
    // JSON has no number for these three, so they become words, which floatFrom reads back.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Formatting as a float and reading that text as a double keeps the short form: 0.1f becomes
    // the double 0.1 and prints as 0.1. Widening the float directly would print
    // 0.10000000149011612.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

ordered_json floatsJson(const Value& list, JsonBudget& b) {
    if (list.isNull()) return nullptr;
    ordered_json out = ordered_json::array();
    const auto items = nrbf::listView(list);
    // Charged for the whole list before the first item is added, so a list beyond the budget stops
    // before its array grows.
    b.spend(items->size() * nrbf::kSlotCost);
    for (const Value& x : *items) out.push_back(floatJson(*x.asFloat()));
    return out;
}

// The node is charged even for null, and the characters are charged before they are copied.
// Anything that is not text becomes JSON null; after the record check that can only be a null.
ordered_json textJson(const Value& v, JsonBudget& b) {
    b.node();
    if (!v.asString()) return nullptr;
    b.text(*v.asString());
    return *v.asString();
}

// Expects a value that checkRecord has passed for this kind. A null collection becomes JSON null
// and an empty one [] or {}, so the difference survives the way back.
ordered_json memberJson(const Value& v, MemberKind kind, JsonBudget& b) {
    switch (kind) {
        case K::Int32:
            return *v.asInt32();
        case K::Boolean:
            return *v.asBool();
        case K::FloatList:
            return floatsJson(v, b);
        case K::StringList: {
            if (v.isNull()) return nullptr;
            ordered_json out = ordered_json::array();
            const auto items = nrbf::listView(v);
            for (const Value& s : *items) out.push_back(textJson(s, b));
            return out;
        }
        case K::StringArray: {
            if (v.isNull()) return nullptr;
            ordered_json out = ordered_json::array();
            for (const Value& s : v.array()->items) out.push_back(textJson(s, b));
            return out;
        }
        case K::Hashtable: {
            if (v.isNull()) return nullptr;
            ordered_json out = ordered_json::object();
            const auto entries = nrbf::hashtableEntries(v);
            for (const auto& [key, value] : *entries) {
                b.text(key);
                append(out, key, textJson(value, b));  // the record check refused repeated keys
            }
            return out;
        }
        // The four table kinds are left for the code after the switch.
        default:
            break;
    }
    if (v.isNull()) return nullptr;
    ordered_json out = ordered_json::object();
    const auto table = nrbf::dictionaryView(v);
    for (std::size_t k = 0; k < table->size(); ++k) {
        const Value& value = table->value(k);
        // Each entry pays for itself and its key; a position's list is charged on top by
        // floatsJson.
        b.node();
        b.text(table->key(k));
        append(out, table->key(k),
               kind == K::IntTable     ? ordered_json(*value.asInt32())
               : kind == K::FloatTable ? floatJson(*value.asFloat())
               : kind == K::BoolTable  ? ordered_json(*value.asBool())
                                       : floatsJson(value, b));  // the record check refused repeated keys
    }
    return out;
}

// ---- from JSON ----

std::int32_t intFrom(const ordered_json& j, const std::string& where) {
    if (j.is_number_integer()) {
        // Unsigned numbers are capped before they become signed. 18446744073709551615 would
        // otherwise turn into -1 and pass the range test; capped at INT64_MAX it fails, as it
        // must.
        auto wide =
            j.is_number_unsigned()
                ? static_cast<std::int64_t>(std::min<std::uint64_t>(j.get<std::uint64_t>(), INT64_MAX))
                : j.get<std::int64_t>();
        if (wide >= INT32_MIN && wide <= INT32_MAX) return static_cast<std::int32_t>(wide);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts whole numbers written as floats, so 3.0 gives 3 and 3.5 is refused. The range is
        // tested before the cast, since casting a double that does not fit is undefined.
        if (std::trunc(d) == d && d >= INT32_MIN && d <= INT32_MAX) return static_cast<std::int32_t>(d);
    }
    throw Bad{where + " must be a 32-bit integer"};
}

float floatFrom(const ordered_json& j, const std::string& where) {
    // Whole numbers are taken too, because print writes a float such as 2.0 as 2.
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    throw Bad{where + " must be a number, \"NaN\", \"Infinity\" or \"-Infinity\""};
}

// Has the parameters entriesFrom expects of its callback, so it is passed there directly for hash
// tables.
Value textFrom(const ordered_json& j, const std::string& where) {
    if (j.is_null()) return Value();
    if (j.is_string()) return Value(j.get<std::string>());
    throw Bad{where + " must be text or null"};
}

// Callers deal with null before calling, which is why the message offers null although it is
// refused here.
const ordered_json& arrayOf(const ordered_json& j, const std::string& where) {
    if (!j.is_array()) throw Bad{where + " must be an array or null"};
    return j;
}

// Null gives a null value, while [] gives an empty list.
Value floatsFrom(const ordered_json& j, const std::string& where) {
    if (j.is_null()) return Value();
    std::vector<float> items;
    for (const auto& x : arrayOf(j, where)) items.push_back(floatFrom(x, where + " item"));
    return floatListValue(items);
}

// Entries of a JSON object; a key given twice keeps its first place and its last value, as
// setting a key of a runtime dictionary does.
nrbf::Entries entriesFrom(const ordered_json& j, const std::string& where, auto&& valueOf) {
    if (!j.is_object()) throw Bad{where + " must be an object or null"};
    nrbf::Entries out;
    std::unordered_map<std::string_view, std::size_t, platform::SeededHash>
        index;  // views of the JSON's own keys
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Converted before the key is looked up, so a bad value is refused even if a later one for
        // the same key would replace it.
        Value v = valueOf(it.value(), where + "[\"" + it.key() + "\"]");
        // The index keeps positions rather than pointers, because `out` may move its entries as it
        // grows. For a: 1, b: 2, a: 3 the third step finds position 0, and the result is a: 3, b:
        // 2.
        auto [same, isNew] = index.try_emplace(std::string_view(it.key()), out.size());
        if (!isNew)
            out[same->second].second = std::move(v);
        else
            out.emplace_back(it.key(), std::move(v));
    }
    return out;
}

// Null, which also stands for a field not given, becomes 0 or false for scalars and a null value
// for collections.
Value memberFrom(const ordered_json& j, MemberKind kind, const std::string& where) {
    switch (kind) {
        case K::Int32:
            return Value(j.is_null() ? 0 : intFrom(j, where));
        case K::Boolean:
            if (j.is_null()) return Value(false);
            if (!j.is_boolean()) throw Bad{where + " must be true or false"};
            return Value(j.get<bool>());
        case K::FloatList:
            return floatsFrom(j, where);
        case K::StringList: {
            if (j.is_null()) return Value();
            std::vector<Value> items;
            for (const auto& x : arrayOf(j, where)) items.push_back(textFrom(x, where + " item"));
            // Built from values, not through stringListValue, because items may be null.
            return nrbf::makeList(nrbf::TypeArg::string(), std::move(items));
        }
        case K::StringArray: {
            if (j.is_null()) return Value();
            std::vector<Value> items;
            for (const auto& x : arrayOf(j, where)) items.push_back(textFrom(x, where + " item"));
            return stringArrayValue(std::move(items));
        }
        case K::Hashtable:
            if (j.is_null()) return Value();
            return nrbf::makeHashtable(entriesFrom(j, where, textFrom));
        default:
            break;
    }
    if (j.is_null()) return Value();
    // `at` is the path of the entry, such as itemPos["hat"], so that a message names the exact
    // place.
    auto entries = entriesFrom(j, where, [kind](const ordered_json& x, const std::string& at) -> Value {
        switch (kind) {
            case K::IntTable:
                return Value(intFrom(x, at));
            case K::FloatTable:
                return Value(floatFrom(x, at));
            case K::BoolTable:
                if (!x.is_boolean()) throw Bad{at + " must be true or false"};
                return Value(x.get<bool>());
            default:
                return floatsFrom(x, at);
        }
    });
    return tableValue(kind, entries);
}

// Writes a value on one line, with a space after commas and colons, calling itself for each level
// of nesting. The library's dump serves only for single values and keys.
void print(const ordered_json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // Wrapping the key as a JSON string lets dump add the quotes and escapes.
            out += ordered_json(it.key()).dump();
            out += ": ";
            print(it.value(), out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            print(j[i], out);
        }
        out += ']';
    } else if (double d = j.is_number_float() ? j.get<double>() : 0.5;
               std::trunc(d) == d && std::abs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
        // Values that are not floats were given 0.5 above, which is not whole, so they go to dump.
        // The limit of 1e15 keeps the cast within long long, and negative zero is left out because
        // the cast would lose its sign.
        out += std::to_string(static_cast<long long>(d));  // whole floats print as the runtime prints them
    } else {
        out += j.dump();
    }
}

// Builds the tree of a JSON text as the library's own builder does, but places an object's members
// through an index of their keys: the library's ordered object finds a key by comparing it with
// every member before it, which makes a table of n entries take n * n / 2 comparisons.
class TreeBuilder {
   public:
    ordered_json root;
    std::string error;
    // The largest figure over all objects, updated as each one closes.
    std::size_t longestSearch = 0;

    // The parser goes on as long as a callback returns true; only parse_error returns false.
    bool null() { return value(nullptr); }
    bool boolean(bool b) { return value(b); }
    bool number_integer(ordered_json::number_integer_t n) { return value(n); }
    bool number_unsigned(ordered_json::number_unsigned_t n) { return value(n); }
    bool number_float(ordered_json::number_float_t n, const std::string&) { return value(n); }
    bool string(std::string& s) { return value(std::move(s)); }
    bool binary(ordered_json::binary_t& b) { return value(ordered_json::binary(std::move(b))); }
    bool start_object(std::size_t) {
        open(ordered_json::object());
        // Pushed together with the object and popped with it. Arrays add nothing here, so
        // keys_.back() belongs to the innermost open object even when arrays lie between.
        keys_.emplace_back();
        return true;
    }
    // Only chooses the slot; the value that follows is stored there by place.
    bool key(std::string& k) {
        auto& members =
            static_cast<ordered_json::object_t::Container&>(open_.back()->get_ref<ordered_json::object_t&>());
        KeyedTable<std::size_t>& keys = keys_.back();
        if (const std::size_t* at = keys.find(k)) {
            member_ = &members[*at].second;  // given again: its last value, in its first place
            return true;
        }
        // The size before the member is added is the position it will take.
        keys.addNew(k, members.size());
        members.emplace_back(std::move(k), nullptr);
        // Taken after the insertion, which may have moved the members in memory.
        member_ = &members.back().second;
        return true;
    }
    bool end_object() {
        // Read before the pop discards the index of this object.
        longestSearch = std::max(longestSearch, keys_.back().longestSearch());
        keys_.pop_back();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open(ordered_json::array());
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

   private:
    // Where a value goes: the root, the end of the open array, or the member just named.
    ordered_json* place(ordered_json v) {
        // With nothing open, the value is the whole document.
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        if (open_.back()->is_array()) {
            auto& items = open_.back()->get_ref<ordered_json::array_t&>();
            items.push_back(std::move(v));
            // The address holds until the array grows again, which is long enough for a container
            // that is opened now and closed before its next sibling.
            return &items.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool value(ordered_json v) {
        place(std::move(v));
        return true;
    }
    // A container stays where it is placed while it is open: nothing is added to its parent meanwhile.
    void open(ordered_json container) { open_.push_back(place(std::move(container))); }

    // Pointers into the tree under `root`, so the builder must not be copied or moved while
    // parsing.
    std::vector<ordered_json*> open_;
    std::vector<KeyedTable<std::size_t>> keys_;  // of each open object
    // After a nested object closes, this still points at one of that object's members. That does
    // no harm, because a key comes before each value of an object and sets it anew.
    ordered_json* member_ = nullptr;
};

}  // namespace

std::optional<ordered_json> recordToJson(const Value& root, std::string* why, std::size_t budgetBytes) {
    const RecordSchema* schema = schemaOfRecord(root);
    if (!schema) {
        const nrbf::Object* o = root.object();
        if (why)
            *why = "the file holds " + (o ? "a " + o->className() : std::string("no object")) +
                   ", not a PlayerData, HistoryData or PersistentData record";
        return std::nullopt;
    }
    // Has to come before any conversion: memberJson relies on the types, the number of members and
    // the distinct keys established here.
    if (!checkRecord(root, *schema, why)) return std::nullopt;
    const nrbf::Object* o = root.object();
    nrbf::Budget budget(budgetBytes);
    JsonBudget b{budget};
    try {
        ordered_json fields = ordered_json::object();
        // Values and schema members share an index because the check has just matched them by
        // position.
        for (std::size_t i = 0; i < schema->members.size(); ++i)
            append(fields, schema->members[i].name, memberJson(o->values[i], schema->members[i].kind, b));
        ordered_json out;
        // The object keeps insertion order, so the class comes before the fields.
        out["class"] = schema->className;
        out["fields"] = std::move(fields);
        return out;
    } catch (const OverBudget&) {
        // The half-built tree is gone by now; the caller gets the reason and no partial JSON.
        if (why) *why = "the " + budget.message() + " as JSON";
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory while making the JSON of the " + schema->className;
    }
    return std::nullopt;
}

std::optional<Value> recordFromJson(const ordered_json& json, std::string* why) {
    try {
        // The order of the tests matters: the constant operator[] may be used only for a key known
        // to exist.
        if (!json.is_object() || !json.contains("class") || !json["class"].is_string())
            throw Bad{"expected {\"class\": ..., \"fields\": {...}}"};
        const std::string cls = json["class"].get<std::string>();
        const RecordSchema* schema = recordSchema(cls);
        if (!schema) throw Bad{"unknown class \"" + cls + "\""};
        // Without "fields" the record is made of empty values throughout.
        ordered_json fields = json.contains("fields") ? json["fields"] : ordered_json::object();
        if (!fields.is_object()) throw Bad{"\"fields\" must be an object"};
        // An unknown name is an error, so a misspelt field is reported instead of being dropped
        // and its member left empty.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            bool known = std::any_of(schema->members.begin(), schema->members.end(),
                                     [&](const RecordMember& m) { return m.name == it.key(); });
            if (!known) throw Bad{cls + " has no field \"" + it.key() + "\""};
        }
        auto record = std::make_shared<nrbf::Object>(cls);
        // Follows the schema, not the JSON, so that all members are written in file order however
        // the fields were arranged.
        for (const RecordMember& m : schema->members) {
            // The conditional gives a temporary, which the constant reference keeps alive until
            // the end of this pass.
            const ordered_json& given = fields.contains(m.name) ? fields[m.name] : ordered_json(nullptr);
            record->add(m.name, memberTypeOf(m.kind), memberFrom(given, m.kind, m.name));
        }
        return Value(record);
    } catch (const Bad& bad) {
        if (why) *why = bad.what;
        return std::nullopt;
    }
}

std::optional<ordered_json> readJson(std::span<const std::uint8_t> text, std::string* why,
                                     std::size_t* longestKeySearch) {
    TreeBuilder builder;
    try {
        // A syntax error makes this false after parse_error has stored its message in the builder.
        if (!ordered_json::sax_parse(text.begin(), text.end(), &builder)) {
            if (why) *why = builder.error;
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory while reading the JSON";
        return std::nullopt;
    }
    // Set only after a successful read; on failure the caller's number is left as it was.
    if (longestKeySearch) *longestKeySearch = builder.longestSearch;
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(builder.root);
}

// Puts each field on its own line, with its whole value after it. It needs an object that has
// "fields", as recordToJson makes: the constant lookup below does not allow for a missing key.
std::string printRecordJson(const ordered_json& json) {
    std::string out = "{\"class\": " + json.value("class", ordered_json("")).dump() + ", \"fields\": {\n";
    const ordered_json& fields = json["fields"];
    bool first = true;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "    " + ordered_json(it.key()).dump() + ": ";
        print(it.value(), out);
    }
    return out + "\n}}\n";
}

}  // namespace game
