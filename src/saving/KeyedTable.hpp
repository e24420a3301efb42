#pragma once
// KeyedTable<T>: a table keyed by item name that keeps insertion order, as the outfit records and
// the working tables of a save hold them. Setting a key that is already there replaces its value
// in place; a new key goes at the end. A look has a few dozen items, which a linear search finds
// fastest; a table read from a file may have hundreds of thousands, so past a few dozen entries
// the table keeps a hash index of its keys and every look-up takes constant time. The index hashes
// with the process's seeded hash, so a file's writer cannot choose keys that share a slot.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/SeededHash.hpp"

namespace game {

template <class T>
class KeyedTable {
   public:
    using Entry = std::pair<std::string, T>;

    void set(std::string key, T value) {
        std::size_t free = kNoSlot;
        if (T* found = search(key, &free))
            *found = std::move(value);
        else
            add(std::move(key), std::move(value), free);
    }
    // For a key the caller knows is not there yet (a file's table, checked for repeats already):
    // no search first.
    void addNew(std::string key, T value) { add(std::move(key), std::move(value), kNoSlot); }
    // Adds the key unless it is there already (false then, and nothing changes): a file's table,
    // in which a repeated key is an error, with one search.
    bool addIfNew(std::string key, T value) {
        std::size_t free = kNoSlot;
        if (search(key, &free)) return false;
        add(std::move(key), std::move(value), free);
        return true;
    }
    T* find(std::string_view key) { return search(key, nullptr); }
    const T* find(std::string_view key) const { return const_cast<KeyedTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Room for n entries, and an index for them made at once rather than rebuilt as they come.
    void reserve(std::size_t n) {
        entries_.reserve(n);
        if (n > kLinear && n * 2 > slots_.size()) index(n);
    }
    void clear() {
        entries_.clear();
        slots_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // The value of the i-th entry, to fill in place (a file's table gives its values after its keys).
    T& valueAt(std::size_t i) { return entries_[i].second; }

    bool operator==(const KeyedTable& other) const { return entries_ == other.entries_; }

    // The most keys one look-up may compare: the longest run of taken slots of the index, or every
    // entry while there is none.
    std::size_t longestSearch() const {
        if (slots_.empty()) return entries_.size();
        std::size_t longest = 0, run = 0;
        // Twice round, for a run that wraps past the end.
        for (std::size_t k = 0; k < 2 * slots_.size() && run < slots_.size(); ++k) {
            run = slots_[k & mask()] == kEmpty ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }

   private:
    static constexpr std::size_t kLinear = 32;  // up to this many entries, no index
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::size_t kNoSlot = SIZE_MAX;

    static std::size_t hash(std::string_view key) { return platform::SeededHash()(key); }
    std::size_t mask() const { return slots_.size() - 1; }

    // The value under `key`, or null, with `*free` the empty slot where the search ended (kNoSlot
    // without an index): where the key goes if it is added next.
    T* search(std::string_view key, std::size_t* free) {
        if (slots_.empty()) {
            for (auto& e : entries_)
                if (e.first == key) return &e.second;
            return nullptr;
        }
        for (std::size_t s = hash(key) & mask();; s = (s + 1) & mask()) {
            std::uint32_t i = slots_[s];
            if (i == kEmpty) {
                if (free) *free = s;
                return nullptr;
            }
            if (entries_[i].first == key) return &entries_[i].second;
        }
    }
    void add(std::string key, T value, std::size_t free) {
        entries_.emplace_back(std::move(key), std::move(value));
        if (slots_.empty() && entries_.size() <= kLinear) return;
        // Open addressing, at most half full: rebuilt at twice the size when it would be more.
        if (entries_.size() * 2 > slots_.size())
            index(entries_.size());
        else if (free != kNoSlot)
            slots_[free] = static_cast<std::uint32_t>(entries_.size() - 1);
        else
            place(entries_.size() - 1);
    }
    // An index with room for n entries, holding those there are.
    void index(std::size_t n) {
        std::size_t size = 64;
        while (size < n * 4) size *= 2;
        slots_.assign(size, kEmpty);
        for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
    }
    void place(std::size_t i) {
        std::size_t s = hash(entries_[i].first) & mask();
        while (slots_[s] != kEmpty) s = (s + 1) & mask();
        slots_[s] = static_cast<std::uint32_t>(i);
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // indices into entries_, or kEmpty
};

using IntTable = KeyedTable<int>;
using FloatTable = KeyedTable<float>;
using BoolTable = KeyedTable<bool>;
using PositionTable = KeyedTable<std::vector<float>>;

}  // namespace game
