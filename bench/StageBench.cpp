// Costs of stage-wide changes: a full reset to the default look, recolouring every hair piece, each
// step of building the stage (the longest one is the longest frame behind a loading screen), a tap
// with its undo state's write beside a plain write of the same bytes, and an undo or redo restore
// and a slot load of a 30-item look at 1080 x 1920.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "content/Content.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/Renderer.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/Player.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace {

app::HostConfig stageConfig() {
    app::HostConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench-stage";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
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
    const content::Assets assets(DRESSUP_CONTENT_DIR,
                                 std::make_shared<platform::ArtCache>(host.engine().workPool()));
    const auto catalogue = std::make_shared<const std::vector<content::WardrobeCategory>>(
        content::loadCatalogue(assets.folder() / "wardrobe.json"));
    const auto step = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<platform::Scene> scene;
    std::vector<platform::SceneManager::Step> steps;
    for (auto _ : state) {
        state.PauseTiming();
        steps.clear();  // the last round's scene goes untimed too
        scene = std::make_unique<platform::Scene>("Stage", &host.engine());
        steps = content::stageSteps(*scene, assets, catalogue);
        if (step >= steps.size()) {
            state.SkipWithError("the stage has fewer steps");
            return;
        }
        for (std::size_t i = 0; i < step; ++i) steps[i].finish();
        if (state.range(1)) assets.artCache().clearMemory();  // the assets have no disk cache
        state.ResumeTiming();
        steps[step].finish();
    }
}
BENCHMARK(StageBuildStep)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

// A wardrobe tap with its bookkeeping and its undo state's write: sneakers and boots in turn, each
// taking the other off. TempFileWriteAndRename writes the same bytes the plain way.
void TapWithStateWrite(benchmark::State& state) {
    app::GameHost host(stageConfig());
    host.start();
    host.frame();
    platform::Scene* scene = host.engine().activeScene();
    auto* sneakers = scene->findIncludingInactive("SneakersBTN")->get<game::BTN_Instantiate>();
    auto* boots = scene->findIncludingInactive("BootsBTN")->get<game::BTN_Instantiate>();
    bool flip = false;
    for (auto _ : state) {
        // Frames run between taps, as in play; they finish the colour bubble's fades, which would
        // otherwise pile up. They are not timed.
        state.PauseTiming();
        host.frame();
        state.ResumeTiming();
        (flip ? boots : sneakers)->TurnItemOn();
        flip = !flip;
    }
}
BENCHMARK(TapWithStateWrite)->Unit(benchmark::kMicrosecond);

// The bytes of an undo state of the default look, written to a temporary file in the save folder
// and renamed over the last one, without a flush; with the same untimed frames between writes as
// the taps have, so both meet the caches a frame leaves.
void TempFileWriteAndRename(benchmark::State& state) {
    app::GameHost host(stageConfig());
    host.start();
    host.frame();
    const std::filesystem::path folder = host.storage().saveFolder();
    std::ifstream in(folder / (std::to_string(game::HistoryStates::HistoryStateVersion) + "history.temp"),
                     std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        state.SkipWithError("no undo state was written");
        return;
    }
    const std::string temp = (folder / ".plain.tmp").string(), target = (folder / "plain.temp").string();
    for (auto _ : state) {
        state.PauseTiming();
        host.frame();
        state.ResumeTiming();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::close(fd) != 0 || std::rename(temp.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the plain write failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(TempFileWriteAndRename)->Unit(benchmark::kMicrosecond);

// A look of 30 items on the stage at 1080 x 1920: every button in wardrobe order until she wears 30.
void dressedIn30(app::GameHost& host) {
    host.start();
    host.frame();
    platform::Scene* scene = host.engine().activeScene();
    game::ActiveItems* registry = registryOf(host);
    const char* buttons[] = {
        "MakeUp1BTN",      "CrownLockBTN",    "CamisoleBTN", "TShirtBTN",   "SundressBTN", "CardiganBTN",
        "JeansBTN",        "KneeSocksBTN",    "SneakersBTN", "ScarfBTN",    "GlassesBTN",  "BeretBTN",
        "BouquetBTN",      "KittenBTN",       "PuppyBTN",    "BunnyBTN",    "HandbagBTN",  "PetBowBTN",
        "PetCrownBTN",     "PetCollarBTN",    "StarClipBTN", "StarClipBTN", "StarClipBTN", "HeartStickerBTN",
        "HeartStickerBTN", "HeartStickerBTN", "FlowerBTN",   "FlowerBTN",   "FlowerBTN"};
    for (const char* name : buttons) {
        if (registry->PlayerSelectedActiveItem.size() >= 30) break;
        platform::SceneObject* o = scene->findIncludingInactive(name);
        auto* b = o ? o->get<game::BTN_Instantiate>() : nullptr;
        if (auto* hair = o ? o->get<game::BTNHair>() : nullptr)
            hair->ClickedOnItem();
        else if (b && b->MaxTimesToInstantiate > 0)
            b->TurnACCon();
        else if (b)
            b->TurnItemOn();
    }
    host.frame();
}

// The frame after a step, timed or not (range 0): untimed frames still finish the fades the step
// started, which would otherwise pile up as no player ever sees them.
void frameAfter(benchmark::State& state, app::GameHost& host) {
    if (!state.range(0)) state.PauseTiming();
    host.frame();
    if (!state.range(0)) state.ResumeTiming();
}

app::HostConfig bigStage() {
    app::HostConfig c = stageConfig();
    c.width = 1080;
    c.height = 1920;
    return c;
}

// An undo or a redo of the last change of a 30-item look, and the frame that shows it.
void UndoRestoreWithFrame(benchmark::State& state) {
    app::GameHost host(bigStage());
    dressedIn30(host);
    game::ActiveItems* registry = registryOf(host);
    auto* history = registry->object()->get<game::HistoryStates>();
    state.counters["items"] = static_cast<double>(registry->PlayerSelectedActiveItem.size());
    bool undo = true;
    double damaged = 0;
    for (auto _ : state) {
        if (undo)
            history->Undo();
        else
            history->Redo();
        undo = !undo;
        frameAfter(state, host);
        damaged += host.renderer().lastDamage().share();
    }
    // The share of the frame each restore drew again.
    state.counters["damaged"] = benchmark::Counter(damaged, benchmark::Counter::kAvgIterations);
}
// The restore alone (0, its frame untimed) and with its frame (1).
BENCHMARK(UndoRestoreWithFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A slot load of a 30-item look (the reset, the rebuild, the first undo state) and its frame.
void SlotLoadWithFrame(benchmark::State& state) {
    app::GameHost host(bigStage());
    dressedIn30(host);
    game::ActiveItems* registry = registryOf(host);
    auto* player = registry->PlayerwithScript->get<game::Player>();
    game::Player::SelectedSection = 0;
    if (!player->SavePlayer()) {
        state.SkipWithError("the slot could not be saved");
        return;
    }
    state.counters["items"] = static_cast<double>(registry->PlayerSelectedActiveItem.size());
    for (auto _ : state) {
        player->LoadPlayer();
        frameAfter(state, host);
    }
}
BENCHMARK(SlotLoadWithFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
