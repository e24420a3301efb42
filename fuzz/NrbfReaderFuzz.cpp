// libFuzzer target: any bytes through the save-file reader and, when they decode, through the
// collection readers, the record checks, the typed records, the JSON form and the writer.
// Build and run with fuzz/run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/Collections.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "saving/RecordJson.hpp"
#include "saving/SaveRecords.hpp"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's own limits, and its budget for what is made from the file.
    Reader reader;
    auto root = reader.read(std::span(data, size));
    if (!root) return 0;
    walk(*root, 0);
    const std::size_t left = reader.budget();
    (void)game::playerDataFrom(*root, nullptr, left);
    (void)game::historyDataFrom(*root, nullptr, left);
    if (auto labels = game::persistentDataFrom(*root, nullptr, left)) (void)game::toNrbf(*labels);
    std::string why;
    if (auto json = game::recordToJson(*root, &why, left)) {
        // A record that prints must pack again.
        (void)game::printRecordJson(*json);
        if (!game::recordFromJson(*json, &why)) __builtin_trap();
    }
    // What was read must write again, and read back.
    auto bytes = Writer("Fuzz, Version=0.0.0.0").write(*root);
    if (!bytes.empty()) {
        Reader again;
        if (!again.read(bytes)) __builtin_trap();
    }
    return 0;
}
