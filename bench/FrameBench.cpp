// Frame costs of the stage at phone resolution: composing the whole picture, and a frame in which
// nothing changed (which must cost next to nothing, since the renderer skips it).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameHost.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/Renderer.hpp"

namespace {

app::HostConfig benchConfig() {
    app::HostConfig c;
    c.width = 1080;
    c.height = 1920;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench";
    c.contentDir = DRESSUP_CONTENT_DIR;
    return c;
}

void ComposeFullFrame(benchmark::State& state) {
    app::GameHost host(benchConfig());
    host.start();
    host.frame();
    for (auto _ : state) {
        host.renderer().forceCompose();
        benchmark::DoNotOptimize(host.renderer().frame().data());
    }
}
BENCHMARK(ComposeFullFrame)->Unit(benchmark::kMillisecond);

// The same frame with every element of the wardrobe panel drawn through a scale (as while a panel
// animates open) and, for a non-zero argument, a turn of that many degrees: the cost of drawing the
// UI through matrices.
void ComposeFullFrameWithScaledPanel(benchmark::State& state) {
    app::GameHost host(benchConfig());
    host.start();
    host.frame();
    platform::Scene* scene = host.engine().scenes().activeScene();
    platform::SceneObject* panel = scene ? scene->find("WardrobePanel") : nullptr;
    if (!panel) return state.SkipWithError("no wardrobe panel");
    panel->setLocalScale(platform::Vec3{0.9f, 0.9f, 1});
    panel->setRotation(float(state.range(0)));
    host.frame();
    for (auto _ : state) {
        host.renderer().forceCompose();
        benchmark::DoNotOptimize(host.renderer().frame().data());
    }
}
BENCHMARK(ComposeFullFrameWithScaledPanel)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void UnchangedFrame(benchmark::State& state) {
    app::GameHost host(benchConfig());
    host.start();
    host.frame();
    host.frame();
    const auto composed = host.renderer().composeCount();
    for (auto _ : state) host.frame();
    if (host.renderer().composeCount() != composed) state.SkipWithError("an unchanged frame was composed");
}
BENCHMARK(UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
