// Costs of the save files: an undo state (written after every change of the look) and the slot
// labels (written with every save), each to a real file and back, and in memory: encoding (the
// record to bytes), decoding (bytes to the record) and both. The plain names measure what the game
// does (the direct record codecs); ...General the Value form with the general reader and writer,
// which the game keeps for inspect, pack and any file of another layout. The in-memory cases write their file
// to <temp>/dressup-bench-save/, where `make bench` times the .NET runtime's formatter on the same bytes
// (bench/mono/TimeFormatter.cs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "platform/system/Storage.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveHistory.hpp"
#include "stage/ActiveItems.hpp"

namespace {

// The folder is made once, on the first call, and kept for the rest of the run. The lambda calls
// ensureFolders before the storage is handed out, so neither benchmark that writes real files has
// to prepare it, and that cost stays out of their loops.
const platform::Storage& benchStorage() {
    static const platform::Storage storage = [] {
        platform::Storage s(std::filesystem::temp_directory_path() / "dressup-bench-save");
        s.ensureFolders();
        return s;
    }();
    return storage;
}

// A full look: 30 items, a few of them accessory copies, two flipped.
void fillLook(game::HistoryStates& h) {
    for (int i = 0; i < 30; ++i) {
        // Gives Item0 to Item23 for i below 24, then Bow2(Clone)ACNumber1 to Bow2(Clone)ACNumber6
        // for 24 to 29. The keys must differ, or a later set would hit an earlier entry and the
        // look would hold fewer than 30.
        std::string key =
            i < 24 ? "Item" + std::to_string(i) : "Bow2(Clone)ACNumber" + std::to_string(i - 23);
        h.savedints.set(key, 30 - i);
        h.itemVector.set(key, {0.25f * i, -1.5f + i, 0.0f});
        // True for i = 0, 12 and 24, so the flips fall on Item0, Item12 and Bow2(Clone)ACNumber1;
        // the other items get no entry in this table.
        if (i % 12 == 0) h.savedflip.set(key, true);
    }
    h.HistoryselectedPose = 2;
    h.ThereHasBeenMovement = true;
}

// Every slot of the 999 pages, one in ten labelled.
void fillLabels(game::ActiveItems& a) {
    // Three slots on each of 999 pages make 2997. The step of 10 labels indexes 0, 10 and so on to
    // 2990, which is 300 labels from "Look 0" to "Look 2990"; the other 2697 stay empty strings
    // but are still part of the record.
    a.SaveSection.assign(2997, "");
    for (std::size_t i = 0; i < a.SaveSection.size(); i += 10) a.SaveSection[i] = "Look " + std::to_string(i);
}

void UndoStateWriteAndRead(benchmark::State& state) {
    const game::SaveFolder folder(benchStorage());
    game::HistoryStates history;
    fillLook(history);
    // A static of the class, not a field of the history filled above, so the value stays set after
    // this benchmark ends.
    game::HistoryStates::HistoryStateVersion = 7;
    for (auto _ : state) {
        game::SaveHistory::SaveTempState(folder, history);
        benchmark::DoNotOptimize(game::SaveHistory::LoadTempState(folder));
    }
}
BENCHMARK(UndoStateWriteAndRead)->Unit(benchmark::kMicrosecond);

// The general path's second half: toNrbf has already turned the record into a Value tree, and a
// new Writer turns that into bytes. encodeCase and decodeCase also use it as the reference for the
// direct codecs.
std::vector<std::uint8_t> encode(const platform::nrbf::Value& root) {
    return platform::nrbf::Writer(game::kSaveLibrary).write(root);
}

// The bytes the runtime is timed on, beside the bench's save folder.
void keepForTheRuntime(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Made here as well because the in-memory cases do not go through benchStorage, and a filtered
    // run may reach this with no folder yet.
    auto dir = std::filesystem::temp_directory_path() / "dressup-bench-save";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Called before the timed loop, so copying the look into a record is not part of the encode and
// decode figures. The EncodeAndDecode cases build the record inside the loop, so their time is
// more than the sum of the two.
game::HistoryData undoState() {
    game::HistoryStates history;
    fillLook(history);
    return game::HistoryData(history);
}

game::PersistentData slotLabels() {
    game::ActiveItems registry;
    fillLabels(registry);
    return game::PersistentData(registry);
}

template <class Record>
void encodeCaseGeneral(benchmark::State& state, const Record& record, const char* file) {
    // Written once, ahead of the loop, so disk time is not measured. The loop then repeats both
    // steps, building the Value tree and writing it.
    keepForTheRuntime(file, encode(game::toNrbf(record)));
    for (auto _ : state) benchmark::DoNotOptimize(encode(game::toNrbf(record)));
}

template <class Record, class Read>
void decodeCaseGeneral(benchmark::State& state, const Record& record, Read read) {
    auto bytes = encode(game::toNrbf(record));
    for (auto _ : state) {
        // A new reader for each round, so the budget passed on belongs to this read alone. Freeing
        // the tree at the end of the round is timed too.
        platform::nrbf::Reader reader;
        auto root = reader.read(bytes);
        benchmark::DoNotOptimize(read(*root, reader.budget()));
    }
}

template <class Record>
void encodeCase(benchmark::State& state, const Record& record, const char* file) {
    auto bytes = game::recordBytes(record, game::kSaveLibrary);
    // Holds the direct encoder to the general writer's output, byte for byte. On a mismatch the
    // error makes the loop below run zero rounds, so no figure is reported for differing bytes.
    // Both encode cases can therefore share one file name.
    if (bytes != encode(game::toNrbf(record))) state.SkipWithError("the direct bytes differ");
    keepForTheRuntime(file, bytes);
    for (auto _ : state) benchmark::DoNotOptimize(game::recordBytes(record, game::kSaveLibrary));
}

template <class Record, class Read>
void decodeCase(benchmark::State& state, const Record& record, Read read) {
    // The input comes from the general writer, not from recordBytes, so the direct decoder is
    // tested on bytes its own encoder did not make.
    auto bytes = encode(game::toNrbf(record));
    // Compares the whole result with the record, so wrong values stop the benchmark just as a
    // declined file does.
    if (read(bytes) != record) state.SkipWithError("the direct decoder declines the file");
    for (auto _ : state) benchmark::DoNotOptimize(read(bytes));
}

void UndoStateEncode(benchmark::State& state) { encodeCase(state, undoState(), "undo.bin"); }
BENCHMARK(UndoStateEncode)->Unit(benchmark::kMicrosecond);

void UndoStateDecode(benchmark::State& state) {
    decodeCase(state, undoState(),
               [](const std::vector<std::uint8_t>& b) { return game::historyDataFromBytes(b); });
}
BENCHMARK(UndoStateDecode)->Unit(benchmark::kMicrosecond);

void SlotLabelsEncode(benchmark::State& state) { encodeCase(state, slotLabels(), "labels.bin"); }
BENCHMARK(SlotLabelsEncode)->Unit(benchmark::kMicrosecond);

void SlotLabelsDecode(benchmark::State& state) {
    decodeCase(state, slotLabels(),
               [](const std::vector<std::uint8_t>& b) { return game::persistentDataFromBytes(b); });
}
BENCHMARK(SlotLabelsDecode)->Unit(benchmark::kMicrosecond);

void UndoStateEncodeGeneral(benchmark::State& state) { encodeCaseGeneral(state, undoState(), "undo.bin"); }
BENCHMARK(UndoStateEncodeGeneral)->Unit(benchmark::kMicrosecond);

void UndoStateDecodeGeneral(benchmark::State& state) {
    decodeCaseGeneral(state, undoState(), [](const platform::nrbf::Value& v, std::size_t budget) {
        return game::historyDataFrom(v, nullptr, budget);
    });
}
BENCHMARK(UndoStateDecodeGeneral)->Unit(benchmark::kMicrosecond);

void SlotLabelsEncodeGeneral(benchmark::State& state) {
    encodeCaseGeneral(state, slotLabels(), "labels.bin");
}
BENCHMARK(SlotLabelsEncodeGeneral)->Unit(benchmark::kMicrosecond);

void SlotLabelsDecodeGeneral(benchmark::State& state) {
    decodeCaseGeneral(state, slotLabels(), [](const platform::nrbf::Value& v, std::size_t budget) {
        return game::persistentDataFrom(v, nullptr, budget);
    });
}
BENCHMARK(SlotLabelsDecodeGeneral)->Unit(benchmark::kMicrosecond);

// Linear in the entries: a slot's table of 400,000 items, as large a file as the budget reads.
void LargeTableDecode(benchmark::State& state) {
    game::PlayerData look;
    for (int k = 0; k < state.range(0); ++k) look.storedValues.set("Item" + std::to_string(k), k);
    auto bytes = encode(game::toNrbf(look));
    for (auto _ : state) benchmark::DoNotOptimize(game::playerDataFromBytes(bytes));
    state.SetComplexityN(state.range(0));
}
// The sizes are the two ends and the powers of 4 between them: 6250, 16384, 65536, 262144 and
// 400000. Complexity fits a curve through their times, using the N that each run sets.
BENCHMARK(LargeTableDecode)
    ->RangeMultiplier(4)
    ->Range(6250, 400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same tables and sizes as LargeTableDecode through the Value tree, so the two fitted curves
// can be compared directly.
void LargeTableDecodeGeneral(benchmark::State& state) {
    game::PlayerData look;
    for (int k = 0; k < state.range(0); ++k) look.storedValues.set("Item" + std::to_string(k), k);
    auto bytes = encode(game::toNrbf(look));
    for (auto _ : state) {
        platform::nrbf::Reader reader;
        auto root = reader.read(bytes);
        benchmark::DoNotOptimize(game::playerDataFrom(*root, nullptr, reader.budget()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LargeTableDecodeGeneral)
    ->RangeMultiplier(4)
    ->Range(6250, 400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void UndoStateEncodeAndDecode(benchmark::State& state) {
    game::HistoryStates history;
    fillLook(history);
    for (auto _ : state) {
        auto bytes = game::recordBytes(game::HistoryData(history), game::kSaveLibrary);
        benchmark::DoNotOptimize(game::historyDataFromBytes(bytes));
    }
}
BENCHMARK(UndoStateEncodeAndDecode)->Unit(benchmark::kMicrosecond);

void UndoStateEncodeAndDecodeGeneral(benchmark::State& state) {
    game::HistoryStates history;
    fillLook(history);
    for (auto _ : state) {
        auto bytes =
            platform::nrbf::Writer(game::kSaveLibrary).write(game::toNrbf(game::HistoryData(history)));
        // The reader is a temporary that is gone after this line, so the tree must stand without
        // it. No reader is left to ask for a budget, and the call below leaves that argument out.
        auto root = platform::nrbf::Reader().read(bytes);
        benchmark::DoNotOptimize(game::historyDataFrom(*root));
    }
}
BENCHMARK(UndoStateEncodeAndDecodeGeneral)->Unit(benchmark::kMicrosecond);

// The registry is filled once and stays outside any scene; each round saves it to the real folder
// and loads it back.
void SlotLabelsWriteAndRead(benchmark::State& state) {
    const game::SaveFolder folder(benchStorage());
    game::ActiveItems registry;
    fillLabels(registry);
    for (auto _ : state) {
        game::PersistentSaveSystem::PersistentSave(folder, registry);
        benchmark::DoNotOptimize(game::PersistentSaveSystem::LoadPersistantSave(folder));
    }
}
BENCHMARK(SlotLabelsWriteAndRead)->Unit(benchmark::kMicrosecond);

void SlotLabelsEncodeAndDecode(benchmark::State& state) {
    game::ActiveItems registry;
    fillLabels(registry);
    for (auto _ : state) {
        auto bytes = game::recordBytes(game::PersistentData(registry), game::kSaveLibrary);
        benchmark::DoNotOptimize(game::persistentDataFromBytes(bytes));
    }
}
BENCHMARK(SlotLabelsEncodeAndDecode)->Unit(benchmark::kMicrosecond);

void SlotLabelsEncodeAndDecodeGeneral(benchmark::State& state) {
    game::ActiveItems registry;
    fillLabels(registry);
    for (auto _ : state) {
        // The PersistentData copy of all 2997 labels is made in every round, as in the direct case
        // above, so the two differ only in the codec.
        auto bytes =
            platform::nrbf::Writer(game::kSaveLibrary).write(game::toNrbf(game::PersistentData(registry)));
        auto root = platform::nrbf::Reader().read(bytes);
        benchmark::DoNotOptimize(game::persistentDataFrom(*root));
    }
}
BENCHMARK(SlotLabelsEncodeAndDecodeGeneral)->Unit(benchmark::kMicrosecond);

}  // namespace
