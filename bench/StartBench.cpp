// Start-up: from an empty host to the first composed frame of the stage with all its content.
// The first start of a data folder has nothing cached; the second finds the art of the first. Each
// host has caches of its own, so nothing carries over in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.hpp"
#include "platform/render/Renderer.hpp"

namespace {

// One folder per process: two checkouts benchmarking at once must not clear each other's cache.
std::filesystem::path startDataDir() {
    return std::filesystem::temp_directory_path() / ("dressup-bench-start-" + std::to_string(::getpid()));
}

void startOnce(benchmark::State& state, bool timed = true) {
    app::HostConfig c;
    c.dataDir = startDataDir();
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
    auto host = std::make_unique<app::GameHost>(c);
    host->start();
    host->frame();
    if (host->renderer().composeCount() == 0) state.SkipWithError("the first frame was not composed");
    benchmark::DoNotOptimize(host->renderer().frame().data());
    if (!timed) return;
    state.PauseTiming();  // shutting down (and finishing the cache's writes) is not starting
    host.reset();
    state.ResumeTiming();
}

void FirstStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(startDataDir());
        state.ResumeTiming();
        startOnce(state);
    }
    std::filesystem::remove_all(startDataDir());
}
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void SecondStart(benchmark::State& state) {
    std::filesystem::remove_all(startDataDir());
    startOnce(state, false);
    for (auto _ : state) startOnce(state);
    std::filesystem::remove_all(startDataDir());
}
BENCHMARK(SecondStart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
