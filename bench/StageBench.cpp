// Costs of stage-wide changes: a full reset to the default look, and recolouring every hair piece.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameHost.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Renderer.hpp"
#include "stage/ActiveItems.hpp"

namespace {

app::HostConfig stageConfig() {
    app::HostConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench-stage";
    c.contentDir = DRESSUP_CONTENT_DIR;
    return c;
}

game::ActiveItems* registryOf(app::GameHost& host) {
    return host.engine().activeScene()->findIncludingInactive("ScriptHolder")->get<game::ActiveItems>();
}

// The reset and the frame that shows it.
void FullReset(benchmark::State& state) {
    app::GameHost host(stageConfig());
    host.start();
    host.frame();
    game::ActiveItems* registry = registryOf(host);
    for (auto _ : state) {
        registry->ResetGame();
        host.frame();
    }
}
BENCHMARK(FullReset)->Unit(benchmark::kMillisecond);

// Two hair colours in turn, each recolouring every hair piece, and the frame that shows it.
void RecolourHair(benchmark::State& state) {
    app::GameHost host(stageConfig());
    host.start();
    host.frame();
    game::ActiveItems* registry = registryOf(host);
    if (registry->HairColours.size() < 2) {
        state.SkipWithError("the stage has fewer than two hair colours");
        return;
    }
    auto* first = registry->HairColours[0]->get<game::ChangeGradientMap>();
    auto* second = registry->HairColours[1]->get<game::ChangeGradientMap>();
    bool flip = false;
    for (auto _ : state) {
        (flip ? first : second)->AssignMaterialToTheThreeObjects();
        flip = !flip;
        host.frame();
    }
}
BENCHMARK(RecolourHair)->Unit(benchmark::kMillisecond);

}  // namespace
