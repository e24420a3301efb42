// Costs of stage-wide changes: a full reset to the default look, recolouring every hair piece, and
// each step of building the stage (the longest one is the longest frame behind a loading screen).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameHost.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "content/Content.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SvgLoader.hpp"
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

// One step of the stage's build, the steps before it run untimed on the same cold scene. With the
// art cache emptied first (the second argument is 1), the step rasterises its art as at start-up.
void StageBuildStep(benchmark::State& state) {
    app::GameHost host(stageConfig());
    host.start();
    const content::Assets assets(DRESSUP_CONTENT_DIR);
    const auto catalogue = std::make_shared<const std::vector<content::WardrobeCategory>>(
        content::loadCatalogue(assets.folder() / "wardrobe.json"));
    const auto step = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<platform::Scene> scene;
    std::vector<std::function<void()>> steps;
    for (auto _ : state) {
        state.PauseTiming();
        steps.clear();  // the last round's scene goes untimed too
        scene = std::make_unique<platform::Scene>("Stage", &host.engine());
        steps = content::stageSteps(*scene, assets, catalogue);
        if (step >= steps.size()) {
            state.SkipWithError("the stage has fewer steps");
            return;
        }
        for (std::size_t i = 0; i < step; ++i) steps[i]();
        if (state.range(1)) assets.artCache().clearMemory();  // the assets have no disk cache
        state.ResumeTiming();
        steps[step]();
    }
}
BENCHMARK(StageBuildStep)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
