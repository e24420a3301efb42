// The save card at phone resolution: a slot save's work once its wait is over (the labels, the
// look, the portrait rendered, encoded and written, the slot's picture shown again), the flushes
// of its files measured apart, a slot load, and turning between two pages of three portraits.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameHost.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/Storage.hpp"
#include "saving/PersistentSaveSystem.hpp"
#include "saving/Player.hpp"
#include "saving/PortraitCamera.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"
#include "saving/SaveSlotPicture.hpp"
#include "saving/SaveSystem.hpp"
#include "stage/ActiveItems.hpp"

namespace {

namespace fs = std::filesystem;

app::HostConfig cardConfig() {
    app::HostConfig c;
    c.width = 1080;
    c.height = 1920;
    c.dataDir = fs::temp_directory_path() / "dressup-bench-savecard";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
    return c;
}

struct Card {
    app::GameHost host{cardConfig()};
    game::ActiveItems* registry = nullptr;
    game::Player* player = nullptr;
    game::PortraitCamera* camera = nullptr;
    game::SaveSlotPicture* second = nullptr;
    Card() {
        host.start();
        host.frame();
        platform::Scene* scene = host.engine().scenes().activeScene();
        platform::SceneObject* holder = scene ? scene->find("ScriptHolder") : nullptr;
        registry = game::registryOf(holder);
        player = registry && registry->PlayerwithScript ? registry->PlayerwithScript->get<game::Player>()
                                                        : nullptr;
        camera = registry && registry->SaveLoadCamera ? registry->SaveLoadCamera->get<game::PortraitCamera>()
                                                      : nullptr;
        second =
            registry && registry->SaveSlot1 ? registry->SaveSlot1->get<game::SaveSlotPicture>() : nullptr;
    }
    bool ready() const { return registry && player && camera && second; }
    // What a save does after its wait, for the second slot of page 1.
    void save() {
        registry->SaveActiveItems();
        player->Selectedslot2();
        player->SavePlayer();
        camera->Capture();
        second->RefreshSavedImages();
    }
};

void SlotSaveAfterWait(benchmark::State& state) {
    Card card;
    if (!card.ready()) return state.SkipWithError("no save card");
    for (auto _ : state) card.save();
}
BENCHMARK(SlotSaveAfterWait)->Unit(benchmark::kMillisecond);

// The same three files written as a save writes them, flushed or not: the difference is the
// flushes' share of a save.
void SlotSaveFiles(benchmark::State& state) {
    Card card;
    if (!card.ready()) return state.SkipWithError("no save card");
    card.save();
    const game::SaveFolder folder = game::SaveFolder::of(&card.host.engine());
    game::Player::SelectedSection = 1;
    const auto look =
        platform::readFileBytes(game::SaveSystem::outfitPath(folder, game::Player::SelectedSection), 1 << 24);
    const auto labels = platform::readFileBytes(game::PersistentSaveSystem::labelsPath(folder), 1 << 24);
    const auto picture = platform::readFileBytes(
        game::SaveSystem::picturePath(folder, game::Player::SelectedSection), 1 << 24);
    if (!look || !labels || !picture) return state.SkipWithError("the save wrote no files");
    const auto durability =
        state.range(0) ? platform::Durability::Flushed : platform::Durability::Replaceable;
    const platform::Storage& storage = *folder.storage();
    for (auto _ : state) {
        storage.writeFileSafely(game::PersistentSaveSystem::labelsPath(folder), *labels, durability);
        storage.writeFileSafely(game::SaveSystem::outfitPath(folder, game::Player::SelectedSection), *look,
                                durability);
        storage.writeFileSafely(game::SaveSystem::picturePath(folder, game::Player::SelectedSection),
                                *picture, durability);
    }
    state.SetLabel(state.range(0) ? "flushed" : "not flushed");
}
BENCHMARK(SlotSaveFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parts of the save without its files: rendering the portrait (0), encoding it (1).
void SlotPortrait(benchmark::State& state) {
    Card card;
    if (!card.ready()) return state.SkipWithError("no save card");
    auto* camera = card.camera->Camera->get<platform::Camera>();
    camera->renderToTarget();
    for (auto _ : state) {
        if (state.range(0) == 0)
            camera->renderToTarget();
        else
            benchmark::DoNotOptimize(platform::encodeQuickPng(*camera->targetImage()));
    }
    state.SetLabel(state.range(0) == 0 ? "render" : "encode");
}
BENCHMARK(SlotPortrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SlotLoad(benchmark::State& state) {
    Card card;
    if (!card.ready()) return state.SkipWithError("no save card");
    card.save();
    for (auto _ : state) {
        card.player->Selectedslot2();
        card.player->LoadPlayer();
    }
}
BENCHMARK(SlotLoad)->Unit(benchmark::kMillisecond);

// Pages 1 and 2 each show three portraits; every turn shows the other page.
void PageTurnWithThreePortraits(benchmark::State& state) {
    Card card;
    if (!card.ready()) return state.SkipWithError("no save card");
    for (int n = 0; n < 6; ++n) {
        game::Player::SelectedSection = n;
        card.player->SavePlayer();
        card.camera->Capture();
    }
    card.registry->CurrentPage = 1;
    card.player->ShowPage();
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            card.player->NextPage();
        else
            card.player->PrevPage();
        forward = !forward;
        // The frame that shows the page: its portraits drawn into the card.
        card.host.frame();
    }
}
BENCHMARK(PageTurnWithThreePortraits)->Unit(benchmark::kMillisecond);

}  // namespace
