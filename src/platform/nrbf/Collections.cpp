#include "platform/nrbf/Collections.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace platform::nrbf {
namespace {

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
    for (std::int64_t c = min | 1;; c += 2) {  // beyond the table: the next odd prime
        bool prime = true;
        for (std::int64_t d = 3; d * d <= c && prime; d += 2) prime = c % d != 0;
        if (prime && (c - 1) % 101 != 0) return static_cast<std::int32_t>(c);
    }
}

std::int32_t bucketCount(std::size_t entries) {
    std::int32_t size = nextPrime(0);
    while (static_cast<std::size_t>(size) < entries) size = nextPrime(2 * std::int64_t(size));
    return size;
}

const Object* shaped(const Value& v, std::string_view classPrefix) {
    const Object* o = v.object();
    if (!o || !o->system || o->className.rfind(classPrefix, 0) != 0) return nullptr;
    return o;
}

}  // namespace

TypeArg TypeArg::int32() { return primitiveArg("System.Int32", PrimitiveType::Int32); }
TypeArg TypeArg::single() { return primitiveArg("System.Single", PrimitiveType::Single); }
TypeArg TypeArg::boolean() { return primitiveArg("System.Boolean", PrimitiveType::Boolean); }
TypeArg TypeArg::string() { return {"System.String" + kCoreLibrary, MemberType::string()}; }
TypeArg TypeArg::listOf(const TypeArg& element) {
    return {listClassName(element) + kCoreLibrary, listType(element)};
}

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
    auto comparer = std::make_shared<Object>();
    comparer->className = kGeneric + "GenericEqualityComparer`1[[" + TypeArg::string().qualifiedName + "]]";
    comparer->system = true;
    auto dict = std::make_shared<Object>();
    dict->className = dictionaryClassName(value);
    dict->system = true;
    auto version = static_cast<std::int32_t>(entries.size());
    dict->add("Version", MemberType::primitiveOf(PrimitiveType::Int32), Value(version));
    dict->add("Comparer", MemberType::systemClass(comparer->className), Value(comparer));
    dict->add("HashSize", MemberType::primitiveOf(PrimitiveType::Int32),
              Value(entries.empty() ? 0 : bucketCount(entries.size())));
    if (entries.empty()) return Value(dict);
    auto pairs = std::make_shared<Array>();
    pairs->element = MemberType::systemClass(keyValueClassName(value));
    for (const auto& [key, v] : entries) {
        auto pair = std::make_shared<Object>();
        pair->className = pairs->element.className;
        pair->system = true;
        pair->valueType = true;
        pair->add("key", MemberType::string(), Value(key));
        pair->add("value", value.member, v);
        pairs->items.emplace_back(pair);
    }
    dict->add("KeyValuePairs", MemberType::systemClass(pairs->element.className + "[]"), Value(pairs));
    return Value(dict);
}

std::optional<Entries> dictionaryEntries(const Value& dictionary) {
    const Object* dict = shaped(dictionary, kGeneric + "Dictionary`2[");
    if (!dict) return std::nullopt;
    Entries out;
    const Value* pairs = dict->member("KeyValuePairs");
    if (!pairs || pairs->isNull()) return out;
    const Array* arr = pairs->array();
    if (!arr) return std::nullopt;
    for (const Value& item : arr->items) {
        const Object* pair = shaped(item, kGeneric + "KeyValuePair`2[");
        const Value* key = pair ? pair->member("key") : nullptr;
        const Value* v = pair ? pair->member("value") : nullptr;
        if (!key || !key->asString() || !v) return std::nullopt;
        out.emplace_back(*key->asString(), *v);
    }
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
    while (static_cast<double>(entries.size()) > 0.72 * buckets)
        buckets = nextPrime(2 * std::int64_t(buckets));
    const MemberType objectArray{BinaryType::ObjectArray, PrimitiveType::Int32, {}};
    auto table = std::make_shared<Object>();
    table->className = "System.Collections.Hashtable";
    table->system = true;
    table->add("LoadFactor", MemberType::primitiveOf(PrimitiveType::Single), Value(0.72f));
    table->add("Version", MemberType::primitiveOf(PrimitiveType::Int32),
               Value(static_cast<std::int32_t>(entries.size())));
    table->add("Comparer", MemberType::systemClass("System.Collections.IComparer"), Value());
    table->add("HashCodeProvider", MemberType::systemClass("System.Collections.IHashCodeProvider"), Value());
    table->add("HashSize", MemberType::primitiveOf(PrimitiveType::Int32), Value(buckets));
    table->add("Keys", objectArray, Value(keys));
    table->add("Values", objectArray, Value(values));
    return Value(table);
}

std::optional<Entries> hashtableEntries(const Value& hashtable) {
    const Object* o = shaped(hashtable, "System.Collections.Hashtable");
    if (!o || o->className != "System.Collections.Hashtable") return std::nullopt;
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

Value makeList(const TypeArg& element, std::vector<Value> items) {
    auto size = static_cast<std::int32_t>(items.size());
    std::size_t capacity = 0;
    if (!items.empty())
        for (capacity = 4; capacity < items.size(); capacity *= 2) {
        }
    auto arr = std::make_shared<Array>();
    arr->element = element.member.binary == BinaryType::Primitive ? element.member
                   : element.member.binary == BinaryType::String  ? MemberType::string()
                                                                  : MemberType{};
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
    auto list = std::make_shared<Object>();
    list->className = listClassName(element);
    list->system = true;
    list->add("_items", itemsType, Value(arr));
    list->add("_size", MemberType::primitiveOf(PrimitiveType::Int32), Value(size));
    list->add("_version", MemberType::primitiveOf(PrimitiveType::Int32), Value(size));
    return Value(list);
}

std::optional<std::vector<Value>> listItems(const Value& list) {
    const Object* o = shaped(list, kGeneric + "List`1[");
    if (!o) return std::nullopt;
    const Value* items = o->member("_items");
    const Value* size = o->member("_size");
    if (!items || !size || !size->asInt32()) return std::nullopt;
    const Array* arr = items->array();
    auto n = *size->asInt32();
    if (!arr || n < 0 || static_cast<std::size_t>(n) > arr->items.size()) return std::nullopt;
    return std::vector<Value>(arr->items.begin(), arr->items.begin() + n);
}

}  // namespace platform::nrbf
