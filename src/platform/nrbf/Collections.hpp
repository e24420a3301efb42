#pragma once
// The runtime's collection classes as the save files hold them: Dictionary<string, T>, List<T> and
// Hashtable, built from and read back into plain entries.
//
//   auto posType = nrbf::TypeArg::listOf(nrbf::TypeArg::single());
//   nrbf::Value table = nrbf::makeDictionary(posType, {{"Eyes1", nrbf::makeList(nrbf::TypeArg::single(),
//   {0.f, 1.5f, 0.f})}}); rec->add("itemPos", nrbf::dictionaryType(posType), table); auto entries =
//   nrbf::dictionaryEntries(*rec->member("itemPos"));   // nullopt: not a dictionary
//
// A TypeArg is one generic argument: its assembly-qualified name (for the class names) and how a
// value of it is declared as a member. makeDictionary lays the table out as the runtime does after
// adding the entries one by one into a new dictionary (Version = count, HashSize = bucket count,
// no KeyValuePairs when empty), so an untouched table reads the same in the game and in the runtime.
// makeList likewise sizes _items as the runtime's growth does (0, then 4, 8, 16, ...). The readers
// check the class shape (a dictionary and a list carry exactly the runtime's members, with its types)
// and refuse anything else; entry order is kept. A Hashtable is written as the
// runtime writes a new one (load factor 0.72, no comparer, keys and values as object arrays); the
// runtime lists its entries in bucket order, so its order is not meaningful.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

struct TypeArg {
    std::string qualifiedName;  // "System.Int32, mscorlib, Version=4.0.0.0, ..."
    MemberType member;

    static TypeArg int32();
    static TypeArg single();
    static TypeArg boolean();
    static TypeArg string();
    static TypeArg listOf(const TypeArg& element);
};

using Entries = std::vector<std::pair<std::string, Value>>;

std::string dictionaryClassName(const TypeArg& value);
std::string listClassName(const TypeArg& element);
MemberType dictionaryType(const TypeArg& value);
MemberType listType(const TypeArg& element);
MemberType hashtableType();

Value makeDictionary(const TypeArg& value, Entries&& entries);
Value makeDictionary(const TypeArg& value, const Entries& entries);
std::optional<Entries> dictionaryEntries(const Value& dictionary);

// A dictionary's entries where they sit in the value, without copies; valid while the value lives.
struct DictionaryView {
    const Array* pairs = nullptr;  // null: no entries
    std::size_t size() const { return pairs ? pairs->items.size() : 0; }
    const std::string& key(std::size_t k) const { return *pairs->items[k].object()->values[0].asString(); }
    const Value& value(std::size_t k) const { return pairs->items[k].object()->values[1]; }
};
std::optional<DictionaryView> dictionaryView(const Value& dictionary);

Value makeHashtable(const Entries& entries);
std::optional<Entries> hashtableEntries(const Value& hashtable);

Value makeList(const TypeArg& element, std::vector<Value> items);

// The runtime's sizes for a table of `entries` entries added one by one into a new dictionary
// (HashSize) and for the _items of a list of `items` items, as makeDictionary and makeList lay them.
std::int32_t dictionaryBucketCount(std::size_t entries);
std::size_t listCapacity(std::size_t items);
std::optional<std::vector<Value>> listItems(const Value& list);
// The list's items where they sit in the value, without copies.
std::optional<std::span<const Value>> listView(const Value& list);

}  // namespace platform::nrbf
