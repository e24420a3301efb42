#pragma once
// KeyedTable<T>: a table keyed by item name that keeps insertion order, as the outfit records and
// the working tables of a save hold them. Setting a key that is already there replaces its value
// in place; a new key goes at the end. Lookups are linear: a look has a few dozen items.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

template <class T>
class KeyedTable {
   public:
    using Entry = std::pair<std::string, T>;

    void set(std::string key, T value) {
        if (T* found = find(key))
            *found = std::move(value);
        else
            entries_.emplace_back(std::move(key), std::move(value));
    }
    T* find(std::string_view key) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const T* find(std::string_view key) const { return const_cast<KeyedTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const KeyedTable&) const = default;

   private:
    std::vector<Entry> entries_;
};

using IntTable = KeyedTable<int>;
using FloatTable = KeyedTable<float>;
using BoolTable = KeyedTable<bool>;
using PositionTable = KeyedTable<std::vector<float>>;

}  // namespace game
