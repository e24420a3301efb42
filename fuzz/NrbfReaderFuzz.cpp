// libFuzzer target: any bytes through the save-file reader and, when they decode, through the
// collection readers, the record checks, the typed records, the JSON form and the writer; and
// through the direct record decoders and encoder, which must agree with the general path: a
// record the direct decoder gives is the one the general path gives, a file the general writer
// would write for its own record is taken directly, and the direct encoder writes the general
// writer's bytes or, where that one refuses, none. Build and run with fuzz/run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "FuzzAssert.hpp"
#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/RecordJson.hpp"
#include "saving/SaveRecords.hpp"
#include "saving/SaveRecordsMembers.hpp"

using namespace platform::nrbf;

namespace {

void walk(const Value& v, int depth) {
    if (depth > 80) return;
    (void)dictionaryEntries(v);
    (void)listItems(v);
    if (const Object* o = v.object())
        for (const Value& m : o->values) walk(m, depth + 1);
    if (const Array* a = v.array())
        for (const Value& item : a->items) walk(item, depth + 1);
}

// A record as flat bytes, so records compare bit for bit (a NaN equals itself).
struct Flat {
    std::string out;
    template <class T>
    void raw(const T& v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(const std::string& s) {
        raw(s.size());
        out += s;
    }
    void operator()(const int& x) { raw(x); }
    void operator()(const bool& x) { raw(x); }
    void operator()(const float& x) { raw(x); }
    void operator()(const game::Absent&) {}
    void operator()(const std::vector<float>& v) {
        raw(v.size());
        for (float f : v) raw(f);
    }
    void operator()(const std::vector<std::string>& v) {
        raw(v.size());
        for (const auto& s : v) text(s);
    }
    template <class T>
    void operator()(const game::KeyedTable<T>& t) {
        raw(t.size());
        for (const auto& [key, value] : t) {
            text(key);
            (*this)(value);
        }
    }
};

template <class Record>
std::string flat(const Record& r) {
    Flat f;
    game::members(r, f);
    return f.out;
}

const std::string kLibrary = "Fuzz, Version=0.0.0.0";

// Tight limits, so the refusals of both writers are met often.
Limits tight() {
    Limits l;
    l.maxBytes = 4000;
    l.maxStringBytes = 300;
    l.maxElements = 40;
    l.maxTotalElements = 400;
    l.maxObjects = 200;
    l.maxMemoryBytes = 1u << 20;
    return l;
}

template <class Record>
void bothWriters(const Record& r) {
    for (const Limits& limits : {Limits(), tight()}) {
        auto general = Writer(kLibrary, limits).write(game::toNrbf(r));
        FUZZ_ASSERT(!(game::recordBytes(r, kLibrary, limits) != general));
    }
}

template <class Record, class Direct, class General>
void bothReaders(std::span<const std::uint8_t> bytes, const Value* root, std::size_t budget, Direct direct,
                 General general) {
    std::optional<Record> fast = direct(bytes);
    std::optional<Record> slow = root ? general(*root, budget) : std::nullopt;
    FUZZ_ASSERT(!(fast && (!slow || flat(*fast) != flat(*slow))));
    if (!slow) return;
    bothWriters(*slow);
    // The general writer's own file for this record is taken directly, and gives it back.
    auto canonical = Writer(game::kSaveLibrary).write(game::toNrbf(*slow));
    if (!canonical.empty()) {
        auto again = direct(canonical);
        FUZZ_ASSERT(!(!again || flat(*again) != flat(*slow)));
    }
}

// Records drawn from the bytes themselves, so the encoder and the decoders meet every shape of
// record: labels and keys from a few strings (some empty, some not UTF-8), repeated in runs and
// apart, tables and lists of any length, positions of too few values.
struct Draw {
    const std::uint8_t* at;
    const std::uint8_t* end;
    std::string pool[6];

    Draw(const std::uint8_t* data, std::size_t size) : at(data), end(data + size) {
        for (std::size_t k = 1; k < 6; ++k) {
            std::size_t n = byte() % 12;
            for (std::size_t i = 0; i < n; ++i) pool[k] += static_cast<char>(byte());
        }
        // Now and then (every 32nd record: they are written and read eight times each) a text past
        // the longest label kept, a letter of any width across the cut.
        if (byte() < 8) {
            const std::string unit = pool[4].empty() ? "\xC3\x84" : pool[4];
            const std::size_t n = game::kLongestLabel - 32 + byte() % 64;
            while (pool[5].size() < n) pool[5] += unit;
        }
    }
    std::uint8_t byte() { return at < end ? *at++ : 0; }
    // Mostly a few, sometimes up to `most`.
    std::size_t count(std::size_t most) {
        if (byte() < 224) return byte() % 24;
        return ((std::size_t(byte()) << 8) | byte()) % (most + 1);
    }
    const std::string& text() { return pool[byte() % 6]; }
    float number() {
        float f = 0;
        for (int k = 0; k < 4; ++k) f = f * 256 + byte();  // NaN never: records compare with ==
        return f;
    }
    int integer() {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u = (u << 8) | byte();
        return static_cast<int>(u);
    }
    template <class T>
    void table(game::KeyedTable<T>& t) {
        for (std::size_t n = count(40); n > 0; --n) {
            std::string key = text() + std::to_string(byte() % 8);
            if constexpr (std::is_same_v<T, int>)
                t.set(std::move(key), integer());
            else if constexpr (std::is_same_v<T, float>)
                t.set(std::move(key), number());
            else if constexpr (std::is_same_v<T, bool>)
                t.set(std::move(key), byte() & 1);
            else
                t.set(std::move(key), floats(byte() % 7));
        }
    }
    std::vector<float> floats(std::size_t n) {
        std::vector<float> v;
        for (std::size_t k = 0; k < n; ++k) v.push_back(number());
        return v;
    }
    std::vector<std::string> texts(std::size_t most) {
        std::vector<std::string> v;
        for (std::size_t n = count(most); n > 0; --n) {
            std::size_t repeat = 1 + byte() % 16;
            const std::string& t = text();
            for (std::size_t r = 0; r < repeat && v.size() < most; ++r) v.push_back(t);
        }
        return v;
    }
};

template <class Record, class Direct>
void drawn(const Record& r, Direct direct) {
    bothWriters(r);
    auto bytes = Writer(game::kSaveLibrary).write(game::toNrbf(r));
    if (bytes.empty()) return;
    Reader reader;
    auto root = reader.read(bytes);
    auto fast = direct(bytes);
    FUZZ_ASSERT(!(!root));
    std::optional<Record> slow;
    if constexpr (std::is_same_v<Record, game::PlayerData>)
        slow = game::playerDataFrom(*root, nullptr, reader.budget());
    if constexpr (std::is_same_v<Record, game::HistoryData>)
        slow = game::historyDataFrom(*root, nullptr, reader.budget());
    if constexpr (std::is_same_v<Record, game::PersistentData>)
        slow = game::persistentDataFrom(*root, nullptr, reader.budget());
    FUZZ_ASSERT(!(fast.has_value() != slow.has_value() || (fast && flat(*fast) != flat(*slow))));
}

void drawRecords(const std::uint8_t* data, std::size_t size) {
    Draw d(data, size);
    game::PersistentData labels;
    labels.SavedFileText = d.texts(3200);
    drawn(labels, [](auto b) { return game::persistentDataFromBytes(b); });
    game::HistoryData h;
    d.table(h.storedValues);
    d.table(h.itemPos);
    d.table(h.savedflip);
    h.historystateversion = d.integer();
    h.ThereHasBeenMovement = d.byte() & 1;
    h.FlippedNames = d.texts(600);
    drawn(h, [](auto b) { return game::historyDataFromBytes(b); });
    game::PlayerData p;
    d.table(p.storedValues);
    d.table(p.storage);
    d.table(p.storedPosValues);
    d.table(p.itemPos);
    d.table(p.savedflip);
    p.SavedPositionList = d.floats(d.byte() % 20);
    p.level = d.integer();
    p.MainPanelClosed = d.byte() & 1;
    drawn(p, [](auto b) { return game::playerDataFromBytes(b); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's own limits, and its budget for what is made from the file.
    Reader reader;
    std::span<const std::uint8_t> bytes(data, size);
    drawRecords(data, size);
    auto root = reader.read(bytes);
    const std::size_t left = reader.budget();
    const Value* value = root ? &*root : nullptr;
    bothReaders<game::PlayerData>(
        bytes, value, left, [](auto b) { return game::playerDataFromBytes(b); },
        [](const Value& v, std::size_t budget) { return game::playerDataFrom(v, nullptr, budget); });
    bothReaders<game::HistoryData>(
        bytes, value, left, [](auto b) { return game::historyDataFromBytes(b); },
        [](const Value& v, std::size_t budget) { return game::historyDataFrom(v, nullptr, budget); });
    bothReaders<game::PersistentData>(
        bytes, value, left, [](auto b) { return game::persistentDataFromBytes(b); },
        [](const Value& v, std::size_t budget) { return game::persistentDataFrom(v, nullptr, budget); });
    if (!root) return 0;
    walk(*root, 0);
    std::string why;
    if (auto json = game::recordToJson(*root, &why, left)) {
        // A record that prints must pack again.
        (void)game::printRecordJson(*json);
        FUZZ_ASSERT(!(!game::recordFromJson(*json, &why)));
    }
    // What was read must write again, and read back.
    auto again = Writer("Fuzz, Version=0.0.0.0").write(*root);
    if (!again.empty()) {
        Reader reread;
        FUZZ_ASSERT(!(!reread.read(again)));
    }
    return 0;
}
