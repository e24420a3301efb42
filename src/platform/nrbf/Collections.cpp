/*
 * Converts between plain C++ entries or items and the objects a .NET BinaryFormatter stream holds
 * for its collection classes. On the way out, a TypeArg's qualified name gives the class names,
 * these give a cached Layout, and makeDictionary and makeList fill an Object's values in that
 * layout's order, while makeHashtable adds its members one by one. On the way in, shaped tests the
 * class first; dictionaryView and listView then check the members and lend out data still owned by
 * the value, and dictionaryEntries and listItems copy from those views. The two layout caches are
 * the only mutable state kept between calls, each behind its own mutex.
 */
#include "platform/nrbf/Collections.hpp"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace platform::nrbf {
namespace {

// Starts with the comma so that it can be appended straight to a type name to make it
// assembly-qualified.
const std::string kCoreLibrary =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGeneric = "System.Collections.Generic.";

TypeArg primitiveArg(const char* name, PrimitiveType p) {
    return {std::string(name) + kCoreLibrary, MemberType::primitiveOf(p)};
}

std::string keyValueClassName(const TypeArg& value) {
    return kGeneric + "KeyValuePair`2[[" + TypeArg::string().qualifiedName + "],[" + value.qualifiedName +
           "]]";
}

// The runtime's table of bucket counts: a new table takes the first prime >= twice its count.
std::int32_t nextPrime(std::int64_t min) {
    // Must stay in ascending order, as the search takes the first entry that is large enough: a
    // minimum of 14 gives 17.
    static const std::int32_t primes[] = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (std::int32_t p : primes)
        if (p >= min) return p;
    // Setting the lowest bit makes the start odd, so steps of 2 pass over the even numbers and
    // trial division needs odd divisors only, up to the square root. A prime that is one more than
    // a multiple of 101 is passed over too.
    for (std::int64_t c = min | 1;; c += 2) {  // beyond the table: the next odd prime
        bool prime = true;
        for (std::int64_t d = 3; d * d <= c && prime; d += 2) prime = c % d != 0;
        if (prime && (c - 1) % 101 != 0) return static_cast<std::int32_t>(c);
    }
}

// Replays the growth of a table filled one entry at a time, since the result depends on the sizes
// passed through and is not simply the first prime that fits. The sizes run 3, 7, 17, 37, 89: a
// table grows only when an entry no longer fits, so 7 entries stay at 7 and the 8th gives
// nextPrime(14) = 17. The doubling is done in 64 bits so that it cannot overflow.
std::int32_t bucketCount(std::size_t entries) {
    std::int32_t size = nextPrime(0);
    while (static_cast<std::size_t>(size) < entries) size = nextPrime(2 * std::int64_t(size));
    return size;
}

// Returns the object inside v if it is a runtime class whose name starts with classPrefix, else
// null, also for a null or non-object value. The pointer is borrowed from v. Only the start of the
// name is tested, so a caller that needs the exact class must compare further.
const Object* shaped(const Value& v, std::string_view classPrefix) {
    const Object* o = v.object();
    if (!o || !o->system() || o->className().rfind(classPrefix, 0) != 0) return nullptr;
    return o;
}

// Compares the declaration in the layout, not the value held: a slot declared as String can still
// hold null, so callers test the value as well. The index is not checked, so the object's size
// must be tested first.
bool declared(const Object& o, std::size_t k, std::string_view name, BinaryType binary) {
    return o.name(k) == name && o.type(k).binary == binary;
}
bool declaredInt32(const Object& o, std::size_t k, std::string_view name) {
    return declared(o, k, name, BinaryType::Primitive) && o.type(k).primitive == PrimitiveType::Int32;
}

// The layouts of one dictionary type, made once: every table the game writes shares them, so
// building a record copies no class or member names, and the writer sees one shape for them all.
struct DictionaryLayouts {
    // Here empty is the three-member dictionary and full the same with KeyValuePairs added.
    // makeDictionaryLayouts fills these by position, so the order must match its return statement.
    LayoutPtr empty, full, pair, comparer;
};

// The layout caches below are process-wide on purpose, unlike everything else the engine keeps
// (which its Engine owns): this code also runs with no Engine at all (the save-file tools, the
// fuzz targets), and sharing is safe. A cached layout is immutable (LayoutPtr points to const) and
// follows from its type's name alone, so two engines taking one from the cache see nothing of each
// other, and the lock makes the first use from two threads safe. The names come from the
// program's own TypeArgs, never from a file being read; should a caller make ever more types,
// the cache stops growing at this many and later types get layouts made afresh, uncached.
constexpr std::size_t kMaxCachedTypes = 64;

// The system flag matters both ways: shaped refuses an object without it, and the writer would
// otherwise tie the class to the game's library record.
Layout systemLayout(std::string className) {
    Layout l;
    l.className = std::move(className);
    l.system = true;
    return l;
}

DictionaryLayouts makeDictionaryLayouts(const TypeArg& value) {
    // The comparer has no members. The writer numbers such runtime objects by class name, so all
    // dictionaries in a file end up referring to one comparer record.
    Layout comparer =
        systemLayout(kGeneric + "GenericEqualityComparer`1[[" + TypeArg::string().qualifiedName + "]]");
    Layout pair = systemLayout(keyValueClassName(value));
    pair.names = {"key", "value"};
    pair.types = {MemberType::string(), value.member};
    Layout dict = systemLayout(dictionaryClassName(value));
    dict.names = {"Version", "Comparer", "HashSize"};
    dict.types = {MemberType::primitiveOf(PrimitiveType::Int32), MemberType::systemClass(comparer.className),
                  MemberType::primitiveOf(PrimitiveType::Int32)};
    // Copied before dict is moved from below, so both forms share the same first three members.
    Layout full = dict;
    full.names.push_back("KeyValuePairs");
    full.types.push_back(MemberType::systemClass(pair.className + "[]"));
    return {std::make_shared<Layout>(std::move(dict)), std::make_shared<Layout>(std::move(full)),
            std::make_shared<Layout>(std::move(pair)), std::make_shared<Layout>(std::move(comparer))};
}

// Process-wide, immutable, bounded: see kMaxCachedTypes.
DictionaryLayouts dictionaryLayouts(const TypeArg& value) {
    // Held while the layouts are made too, so two threads asking for the same new type cannot both
    // build it. The key is the qualified name alone: value.member is not looked at on a hit, so
    // one name must always come with one member type.
    static std::mutex lock;
    static std::unordered_map<std::string, DictionaryLayouts> made;
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = made.find(value.qualifiedName); it != made.end()) return it->second;
    DictionaryLayouts layouts = makeDictionaryLayouts(value);
    if (made.size() < kMaxCachedTypes) made.emplace(value.qualifiedName, layouts);
    return layouts;
}

}  // namespace

TypeArg TypeArg::int32() { return primitiveArg("System.Int32", PrimitiveType::Int32); }
TypeArg TypeArg::single() { return primitiveArg("System.Single", PrimitiveType::Single); }
TypeArg TypeArg::boolean() { return primitiveArg("System.Boolean", PrimitiveType::Boolean); }
TypeArg TypeArg::string() { return {"System.String" + kCoreLibrary, MemberType::string()}; }
// The name carries the library because it is meant to sit inside another type's brackets;
// listClassName alone gives the form used for a class record. Calls can be nested, each level
// wrapping the name of the one inside.
TypeArg TypeArg::listOf(const TypeArg& element) {
    return {listClassName(element) + kCoreLibrary, listType(element)};
}

// Each argument has brackets of its own because an assembly-qualified name contains commas, which
// would otherwise run into the comma between arguments.
std::string dictionaryClassName(const TypeArg& value) {
    return kGeneric + "Dictionary`2[[" + TypeArg::string().qualifiedName + "],[" + value.qualifiedName + "]]";
}
std::string listClassName(const TypeArg& element) {
    return kGeneric + "List`1[[" + element.qualifiedName + "]]";
}
MemberType dictionaryType(const TypeArg& value) {
    return MemberType::systemClass(dictionaryClassName(value));
}
MemberType listType(const TypeArg& element) { return MemberType::systemClass(listClassName(element)); }
MemberType hashtableType() { return MemberType::systemClass("System.Collections.Hashtable"); }

Value makeDictionary(const TypeArg& value, const Entries& entries) {
    // The explicit copy is a temporary, so this picks the overload that moves; passing entries
    // itself would call this function again without end.
    return makeDictionary(value, Entries(entries));
}

// Moves the keys and values out of entries, leaving it with emptied elements. Keys must be
// distinct, as no duplicate is looked for. Values are not compared with value.member here; for a
// primitive type the writer finds the mismatch and refuses the record.
Value makeDictionary(const TypeArg& value, Entries&& entries) {
    const DictionaryLayouts layouts = dictionaryLayouts(value);
    auto dict = std::make_shared<Object>(entries.empty() ? layouts.empty : layouts.full);
    auto version = static_cast<std::int32_t>(entries.size());
    // Values are matched to the layout by position, so they must be added in its order: Version,
    // Comparer, HashSize, then KeyValuePairs.
    dict->values.emplace_back(version);
    dict->values.emplace_back(std::make_shared<Object>(layouts.comparer));
    dict->values.emplace_back(dictionaryBucketCount(entries.size()));
    if (entries.empty()) return Value(dict);
    auto pairs = std::make_shared<Array>();
    pairs->element = MemberType::systemClass(layouts.pair->className);
    pairs->items.reserve(entries.size());
    for (auto& [key, v] : entries) {
        auto pair = std::make_shared<Object>(layouts.pair);
        // Marks the pair as a struct, so the writer puts it inline in the array instead of
        // queueing it as a separate object with a reference.
        pair->valueType = true;
        pair->values.emplace_back(std::move(key));
        pair->values.push_back(std::move(v));
        pairs->items.emplace_back(std::move(pair));
    }
    dict->values.emplace_back(std::move(pairs));
    return Value(dict);
}

std::optional<DictionaryView> dictionaryView(const Value& dictionary) {
    static const std::string prefix = kGeneric + "Dictionary`2[";
    const Object* dict = shaped(dictionary, prefix);
    // Exactly what the runtime writes: Version, Comparer, HashSize and, once anything was ever
    // added, KeyValuePairs; a table under any other member name is not a table.
    if (!dict || (dict->size() != 3 && dict->size() != 4) || !declaredInt32(*dict, 0, "Version") ||
        !declared(*dict, 1, "Comparer", BinaryType::SystemClass) || !declaredInt32(*dict, 2, "HashSize"))
        return std::nullopt;
    // The declarations passed above; now the values held must be integers too.
    const std::int32_t* hashSize = dict->values[2].asInt32();
    if (!hashSize || *hashSize < 0 || !dict->values[0].asInt32()) return std::nullopt;
    const Value& comparer = dict->values[1];
    if (!comparer.isNull() && (!comparer.object() || !comparer.object()->system())) return std::nullopt;
    DictionaryView view;
    // Three members mean an empty table, which gives a view without pairs, not nullopt. Four
    // members with no items in the array are accepted as well, as left by a table whose entries
    // were removed.
    if (dict->size() == 3) {
        if (*hashSize != 0) return std::nullopt;  // the runtime finds its entries missing
        return view;
    }
    // The entries' struct is the dictionary's own KeyValuePair<TKey, TValue>.
    const std::string pairClass = kGeneric + "KeyValuePair`2" + dict->className().substr(prefix.size() - 1);
    if (!declared(*dict, 3, "KeyValuePairs", BinaryType::SystemClass) ||
        dict->type(3).className != pairClass + "[]")
        return std::nullopt;
    const Array* arr = dict->values[3].array();
    if (!arr || arr->element.binary != BinaryType::SystemClass || arr->element.className != pairClass)
        return std::nullopt;
    if (arr->items.size() > static_cast<std::size_t>(*hashSize))
        return std::nullopt;  // more than its buckets
    // The layout accepted last. Pairs normally share one, so names and types are compared only
    // when the pointer changes; the class name and member count are tested for each pair.
    const Layout* first = nullptr;
    for (const Value& item : arr->items) {
        const Object* pair = item.object();
        if (!pair || !pair->system() || pair->className() != pairClass || pair->size() != 2)
            return std::nullopt;
        if (pair->layout.get() != first) {
            if (!declared(*pair, 0, "key", BinaryType::String) || pair->name(1) != "value")
                return std::nullopt;
            // Every entry declares its value alike.
            if (first && !(pair->type(1) == first->types[1])) return std::nullopt;
            first = pair->layout.get();
        }
        // DictionaryView::key dereferences this string without a test, so a null key has to be
        // refused here.
        if (!pair->values[0].asString()) return std::nullopt;
    }
    view.pairs = arr;
    return view;
}

// Keys are copied as text, but a Value copy shares its string, array or object with the original,
// so a change made inside a nested object shows in both.
std::optional<Entries> dictionaryEntries(const Value& dictionary) {
    auto view = dictionaryView(dictionary);
    if (!view) return std::nullopt;
    Entries out;
    out.reserve(view->size());
    for (std::size_t k = 0; k < view->size(); ++k) out.emplace_back(view->key(k), view->value(k));
    return out;
}

Value makeHashtable(const Entries& entries) {
    auto keys = std::make_shared<Array>();
    auto values = std::make_shared<Array>();
    for (const auto& [key, v] : entries) {
        keys->items.emplace_back(key);
        values->items.push_back(v);
    }
    // A new table has 3 buckets and grows to the next prime over twice its size once it is 72% full.
    std::int32_t buckets = 3;
    // For example, 2 entries fit in 3 buckets (limit 2.16), 3 entries need 7 (limit 5.04) and 6
    // entries need 17 (limit 12.24).
    while (static_cast<double>(entries.size()) > 0.72 * buckets)
        buckets = nextPrime(2 * std::int64_t(buckets));
    // The two arrays are parallel: the key at one index belongs to the value at the same index,
    // and hashtableEntries relies on that.
    const MemberType objectArray{BinaryType::ObjectArray, PrimitiveType::Int32, {}};
    auto table = std::make_shared<Object>("System.Collections.Hashtable", true);
    table->add("LoadFactor", MemberType::primitiveOf(PrimitiveType::Single), Value(0.72f));
    table->add("Version", MemberType::primitiveOf(PrimitiveType::Int32),
               Value(static_cast<std::int32_t>(entries.size())));
    // A null member still needs its declared class, because the class record lists a type for
    // every member.
    table->add("Comparer", MemberType::systemClass("System.Collections.IComparer"), Value());
    table->add("HashCodeProvider", MemberType::systemClass("System.Collections.IHashCodeProvider"), Value());
    table->add("HashSize", MemberType::primitiveOf(PrimitiveType::Int32), Value(buckets));
    table->add("Keys", objectArray, Value(keys));
    table->add("Values", objectArray, Value(values));
    return Value(table);
}

std::optional<Entries> hashtableEntries(const Value& hashtable) {
    const Object* o = shaped(hashtable, "System.Collections.Hashtable");
    // The prefix test in shaped would also let through a longer class name, so the whole name is
    // compared.
    if (!o || o->className() != "System.Collections.Hashtable") return std::nullopt;
    // Members are found by name, so their order is free and the others are not examined, unlike in
    // dictionaryView. A missing member, arrays of unequal length or a single key that is not a
    // string refuse the whole table.
    const Value* keys = o->member("Keys");
    const Value* values = o->member("Values");
    const Array* k = keys ? keys->array() : nullptr;
    const Array* v = values ? values->array() : nullptr;
    if (!k || !v || k->items.size() != v->items.size()) return std::nullopt;
    Entries out;
    for (std::size_t i = 0; i < k->items.size(); ++i) {
        const std::string* key = k->items[i].asString();
        if (!key) return std::nullopt;
        out.emplace_back(*key, v->items[i]);
    }
    return out;
}

namespace {
// Process-wide, immutable, bounded: see kMaxCachedTypes. The items' type follows from the
// element's, so the element's name is the whole key.
LayoutPtr listLayout(const TypeArg& element, const MemberType& itemsType) {
    static std::mutex lock;
    static std::unordered_map<std::string, LayoutPtr> made;
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = made.find(element.qualifiedName); it != made.end()) return it->second;
    Layout list = systemLayout(listClassName(element));
    list.names = {"_items", "_size", "_version"};
    list.types = {itemsType, MemberType::primitiveOf(PrimitiveType::Int32),
                  MemberType::primitiveOf(PrimitiveType::Int32)};
    LayoutPtr l = std::make_shared<Layout>(std::move(list));
    if (made.size() < kMaxCachedTypes) made.emplace(element.qualifiedName, l);
    return l;
}
}  // namespace

// Zero is a case of its own: bucketCount(0) would give 3, and dictionaryView refuses a table
// without KeyValuePairs whose HashSize is not 0.
std::int32_t dictionaryBucketCount(std::size_t entries) { return entries == 0 ? 0 : bucketCount(entries); }

// For example, 0 items give 0, 1 to 4 give 4, 5 give 8 and 9 give 16.
std::size_t listCapacity(std::size_t items) {
    std::size_t capacity = 0;
    if (items != 0)
        for (capacity = 4; capacity < items; capacity *= 2) {
        }
    return capacity;
}

Value makeList(const TypeArg& element, std::vector<Value> items) {
    // Taken before items is moved from and padded; afterwards the array's length is the capacity,
    // not the count.
    auto size = static_cast<std::int32_t>(items.size());
    std::size_t capacity = listCapacity(items.size());
    auto arr = std::make_shared<Array>();
    // This choice and itemsType below must fall into the same case: the writer picks the array's
    // record kind from this one and declares the _items member from the other.
    arr->element = element.member.binary == BinaryType::Primitive ? element.member
                   : element.member.binary == BinaryType::String  ? MemberType::string()
                                                                  : MemberType{};
    // Fills the unused slots up to the capacity, so 3 floats are stored as 4 with a trailing 0.0f.
    // A primitive slot needs a zero of its own type, since the writer rejects a null there; other
    // elements use null, and the writer folds a run of nulls into one record.
    Value filler = element.member.binary == BinaryType::Primitive
                       ? (element.member.primitive == PrimitiveType::Single    ? Value(0.0f)
                          : element.member.primitive == PrimitiveType::Boolean ? Value(false)
                          : element.member.primitive == PrimitiveType::Double  ? Value(0.0)
                                                                               : Value(0))
                       : Value();
    arr->items = std::move(items);
    arr->items.resize(capacity, filler);
    MemberType itemsType = element.member.binary == BinaryType::Primitive
                               ? MemberType::primitiveArray(element.member.primitive)
                           : element.member.binary == BinaryType::String
                               ? MemberType::stringArray()
                               : MemberType{BinaryType::ObjectArray, PrimitiveType::Int32, {}};
    auto list = std::make_shared<Object>(listLayout(element, itemsType));
    list->values.emplace_back(std::move(arr));
    // The count goes in twice, as _size and as _version, which the runtime raises by one for each
    // item added.
    list->values.emplace_back(size);
    list->values.emplace_back(size);
    return Value(list);
}

// An empty list gives an empty span, and nullopt means the value is not a list. The span points
// into the list's own array, so it must not outlive that or be used after the array is resized.
// The types of the items are left for the caller to check.
std::optional<std::span<const Value>> listView(const Value& list) {
    const Object* o = shaped(list, kGeneric + "List`1[");
    // Exactly the runtime's members: _items, _size, _version.
    if (!o || o->size() != 3 || o->name(0) != "_items" || !declaredInt32(*o, 1, "_size") ||
        !declaredInt32(*o, 2, "_version"))
        return std::nullopt;
    const std::int32_t* size = o->values[1].asInt32();
    const Array* arr = o->values[0].array();
    // The array may be longer than _size, as the slots past it are spare capacity and are cut off
    // below; it may not be shorter, or the span would run past its end.
    if (!arr || !size || *size < 0 || static_cast<std::size_t>(*size) > arr->items.size())
        return std::nullopt;
    return std::span<const Value>(arr->items.data(), static_cast<std::size_t>(*size));
}

// The spare slots are left out, so passing the result to makeList works the capacity out afresh
// from the count: a list with 3 items in 8 slots comes back with 4.
std::optional<std::vector<Value>> listItems(const Value& list) {
    auto view = listView(list);
    if (!view) return std::nullopt;
    return std::vector<Value>(view->begin(), view->end());
}

}  // namespace platform::nrbf
