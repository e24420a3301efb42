// libFuzzer target: any bytes through the save-file reader and, when they decode, through the
// collection readers, the record checks, the typed records, the JSON form and the writer; and
// through the direct record decoders and encoder, which must agree with the general path: a
// record the direct decoder gives is the one the general path gives, a file the general writer
// would write for its own record is taken directly, and the direct encoder writes the general
// writer's bytes or, where that one refuses, none. Build and run with fuzz/run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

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
        if (game::recordBytes(r, kLibrary, limits) != general) __builtin_trap();
    }
}

template <class Record, class Direct, class General>
void bothReaders(std::span<const std::uint8_t> bytes, const Value* root, std::size_t budget, Direct direct,
                 General general) {
    std::optional<Record> fast = direct(bytes);
    std::optional<Record> slow = root ? general(*root, budget) : std::nullopt;
    if (fast && (!slow || flat(*fast) != flat(*slow))) __builtin_trap();
    if (!slow) return;
    bothWriters(*slow);
    // The general writer's own file for this record is taken directly, and gives it back.
    auto canonical = Writer(game::kSaveLibrary).write(game::toNrbf(*slow));
    if (!canonical.empty()) {
        auto again = direct(canonical);
        if (!again || flat(*again) != flat(*slow)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's own limits, and its budget for what is made from the file.
    Reader reader;
    std::span<const std::uint8_t> bytes(data, size);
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
        if (!game::recordFromJson(*json, &why)) __builtin_trap();
    }
    // What was read must write again, and read back.
    auto again = Writer("Fuzz, Version=0.0.0.0").write(*root);
    if (!again.empty()) {
        Reader reread;
        if (!reread.read(again)) __builtin_trap();
    }
    return 0;
}
