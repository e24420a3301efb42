#pragma once
// KeyedTable<T>: a table keyed by item name that keeps insertion order, as the outfit records and
// the working tables of a save hold them. Setting a key that is already there replaces its value
// in place; a new key goes at the end. A look has a few dozen items, which a linear search finds
// fastest; a table read from a file may have hundreds of thousands, so past a few dozen entries
// the table keeps a hash index of its keys and every look-up takes constant time.
#include <cstdint>
#include <functional>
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
            append(std::move(key), std::move(value));
    }
    // For a key the caller knows is not there yet (a file's table, checked for repeats already):
    // no search first.
    void addNew(std::string key, T value) { append(std::move(key), std::move(value)); }
    T* find(std::string_view key) {
        if (slots_.empty()) {
            for (auto& e : entries_)
                if (e.first == key) return &e.second;
            return nullptr;
        }
        for (std::size_t s = hash(key) & mask();; s = (s + 1) & mask()) {
            std::uint32_t i = slots_[s];
            if (i == kEmpty) return nullptr;
            if (entries_[i].first == key) return &entries_[i].second;
        }
    }
    const T* find(std::string_view key) const { return const_cast<KeyedTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    void reserve(std::size_t n) { entries_.reserve(n); }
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

   private:
    static constexpr std::size_t kLinear = 32;  // up to this many entries, no index
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    static std::size_t hash(std::string_view key) { return std::hash<std::string_view>()(key); }
    std::size_t mask() const { return slots_.size() - 1; }

    void append(std::string key, T value) {
        entries_.emplace_back(std::move(key), std::move(value));
        if (entries_.size() <= kLinear) return;
        // Open addressing, at most half full: rebuilt at twice the size when it would be more.
        if (entries_.size() * 2 > slots_.size()) {
            std::size_t size = 64;
            while (size < entries_.size() * 4) size *= 2;
            slots_.assign(size, kEmpty);
            for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
        } else {
            place(entries_.size() - 1);
        }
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
