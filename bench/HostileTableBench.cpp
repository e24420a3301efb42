// Save files with large tables, each beside its anchor in the same run: a slot of 100,000 keys that
// all share one std::hash against one of 100,000 ordinary keys (each through the game's decoder
// and through the general reader), and `pack` of an 80,000-entry slot against `inspect` of it.
// The pairs should stay within a small factor of each other; a table that searches by comparing
// keys one after another shows as a pair thousands of times apart.
//   build/release/dressup_bench --benchmark_filter=Hostile --benchmark_format=json
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveFileTools.hpp"
#include "platform/nrbf/Reader.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/SaveRecords.hpp"
#include "support/CollidingKeys.hpp"

namespace {

namespace fs = std::filesystem;

// Keys as a game's names are, a word and a number, as long as the colliding ones (16 bytes: past
// the strings' inline room, so both kinds are allocated alike).
std::vector<std::string> ordinaryKeys(std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < n; ++k) {
        std::string number = std::to_string(k * 7919 % 1000003);
        keys.push_back("Item" + std::string(12 - number.size(), '0') + number);
    }
    return keys;
}

std::vector<std::uint8_t> slotOf(const std::vector<std::string>& keys) {
    game::PlayerData look;
    for (std::size_t i = 0; i < keys.size(); ++i) look.storedValues.addNew(keys[i], static_cast<int>(i));
    return game::recordBytes(look, game::kSaveLibrary);
}

const std::vector<std::uint8_t>& slotFile(bool colliding) {
    static const std::vector<std::uint8_t> ordinary = slotOf(ordinaryKeys(100000));
    static const std::vector<std::uint8_t> shared = slotOf(testsupport::collidingKeys(100000));
    return colliding ? shared : ordinary;
}

void HostileSlotLoad(benchmark::State& state) {
    const bool colliding = state.range(0) != 0;
    const auto& bytes = slotFile(colliding);
    for (auto _ : state) {
        auto look = game::playerDataFromBytes(bytes);
        if (!look) state.SkipWithError("the slot does not load");
        benchmark::DoNotOptimize(look);
    }
    state.SetLabel(colliding ? "100000 keys sharing one std::hash" : "100000 ordinary keys");
}
BENCHMARK(HostileSlotLoad)->ArgName("colliding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void HostileSlotLoadGeneral(benchmark::State& state) {
    const bool colliding = state.range(0) != 0;
    const auto& bytes = slotFile(colliding);
    for (auto _ : state) {
        platform::nrbf::Reader reader;
        auto root = reader.read(bytes);
        auto look = root ? game::playerDataFrom(*root, nullptr, reader.budget()) : std::nullopt;
        if (!look) state.SkipWithError("the slot does not load");
        benchmark::DoNotOptimize(look);
    }
    state.SetLabel(colliding ? "100000 keys sharing one std::hash" : "100000 ordinary keys");
}
BENCHMARK(HostileSlotLoadGeneral)->ArgName("colliding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The slot file and its JSON, as inspect prints it, in a folder of their own.
struct PackFiles {
    fs::path dir = fs::temp_directory_path() / "dressup-bench-hostile";
    fs::path slot = dir / "slot.bin", json = dir / "slot.json", packed = dir / "packed.bin";
    explicit PackFiles(std::size_t entries) {
        fs::create_directories(dir);
        const auto bytes = slotOf(ordinaryKeys(entries));
        std::ofstream(slot, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream text(json);
        std::ostringstream err;
        app::inspectSaveFile(slot.string(), text, err);
    }
};

const PackFiles& packFiles() {
    static const PackFiles files(80000);
    return files;
}

void HostileInspect(benchmark::State& state) {
    const PackFiles& f = packFiles();
    for (auto _ : state) {
        std::ostringstream out, err;
        if (app::inspectSaveFile(f.slot.string(), out, err) != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel("80000 entries");
}
BENCHMARK(HostileInspect)->Unit(benchmark::kMillisecond);

void HostilePack(benchmark::State& state) {
    const PackFiles& f = packFiles();
    for (auto _ : state) {
        std::ostringstream err;
        if (app::packSaveFile(f.json.string(), f.packed.string(), err) != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.SetLabel("80000 entries");
}
BENCHMARK(HostilePack)->Unit(benchmark::kMillisecond);

}  // namespace
