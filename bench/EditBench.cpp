// Costs of the edit tools and the hair dye at 1080 x 1920: each round edit button's logic (delete,
// flip, magnet, change layer, send back) and a clear tile with 40 items worn, a dye swatch tap with
// its frame, and the same strip set again and again on the shared dye material (which recolours
// nothing). Frames between presses run untimed, as in play; so does the undo that puts back what a
// delete or a clear took off.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameHost.hpp"
#include "colour/ChangeSecondHairColour.hpp"
#include "colour/Recolour.hpp"
#include "editing/BTNBringtoTOP.hpp"
#include "editing/BTN_Delete.hpp"
#include "editing/BTN_FlipImage.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTN_ClearCategory.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace {

app::HostConfig bigStage() {
    app::HostConfig c;
    c.width = 1080;
    c.height = 1920;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench-edit";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
    return c;
}

// Frames until nothing moves (the stage's opening fades and slides end), so a timed frame shows
// only what the press changed.
bool settle(app::GameHost& host) {
    for (int i = 0; i < 600; ++i) {
        host.frame();
        if (host.engine().nextWakeIn() > 0.5) return true;
    }
    return false;
}

game::ActiveItems* registryOf(app::GameHost& host) {
    return host.engine().activeScene()->findIncludingInactive("ScriptHolder")->get<game::ActiveItems>();
}

// Every button in this order until she wears `count` items; false when the wardrobe gave fewer.
bool dressIn(app::GameHost& host, std::size_t count) {
    host.start();
    platform::Scene* scene = host.engine().activeScene();
    game::ActiveItems* registry = registryOf(host);
    const char* buttons[] = {
        "MakeUp1BTN",        "CrownLockBTN",     "CamisoleBTN",      "TShirtBTN",         "SundressBTN",
        "CardiganBTN",       "JeansBTN",         "KneeSocksBTN",     "SneakersBTN",       "ScarfBTN",
        "GlassesBTN",        "BeretBTN",         "BouquetBTN",       "KittenBTN",         "PuppyBTN",
        "BunnyBTN",          "HandbagBTN",       "PetBowBTN",        "PetCrownBTN",       "PetCollarBTN",
        "StarClipBTN",       "StarClipBTN",      "StarClipBTN",      "HeartStickerBTN",   "HeartStickerBTN",
        "HeartStickerBTN",   "FlowerBTN",        "FlowerBTN",        "FlowerBTN",         "BowClipBTN",
        "BowClipBTN",        "BowClipBTN",       "ButterflyBTN",     "ButterflyBTN",      "ButterflyBTN",
        "MoonPinBTN",        "MoonPinBTN",       "MoonPinBTN",       "RainbowStickerBTN", "RainbowStickerBTN",
        "RainbowStickerBTN", "StrawberryPinBTN", "StrawberryPinBTN", "StrawberryPinBTN"};
    for (const char* name : buttons) {
        if (registry->PlayerSelectedActiveItem.size() >= count) break;
        platform::SceneObject* o = scene->findIncludingInactive(name);
        auto* b = o ? o->get<game::BTN_Instantiate>() : nullptr;
        if (auto* hair = o ? o->get<game::BTNHair>() : nullptr)
            hair->ClickedOnItem();
        else if (b && b->MaxTimesToInstantiate > 0)
            b->TurnACCon();
        else if (b)
            b->TurnItemOn();
        host.frame();
    }
    return settle(host) && registry->PlayerSelectedActiveItem.size() >= count;
}

template <class Tool>
Tool* toolOn(app::GameHost& host, const char* button) {
    platform::SceneObject* o = host.engine().activeScene()->findIncludingInactive(button);
    return o ? o->get<Tool>() : nullptr;
}

// One press of an edit button's logic with 40 items worn. `before` runs untimed ahead of each press
// (what the press needs: a moved item for the magnet), `after` untimed behind it (an undo that puts
// back what the press took off).
void editPress(benchmark::State& state, const std::function<void(app::GameHost&)>& press,
               const std::function<void(app::GameHost&)>& before = {},
               const std::function<void(app::GameHost&)>& after = {}) {
    app::GameHost host(bigStage());
    if (!dressIn(host, 40)) {
        state.SkipWithError("the wardrobe put fewer than 40 items on, or the stage never settled");
        return;
    }
    game::ActiveItems* registry = registryOf(host);
    state.counters["items"] = static_cast<double>(registry->PlayerSelectedActiveItem.size());
    for (auto _ : state) {
        state.PauseTiming();
        if (before) before(host);
        host.frame();
        state.ResumeTiming();
        press(host);
        state.PauseTiming();
        if (after) after(host);
        state.ResumeTiming();
    }
}

void undo(app::GameHost& host) { registryOf(host)->object()->get<game::HistoryStates>()->Undo(); }

void DeleteFrontItem(benchmark::State& state) {
    editPress(
        state, [](app::GameHost& h) { toolOn<game::BTN_Delete>(h, "ButtonDelete")->DeleteLatest(); }, {},
        undo);
}
BENCHMARK(DeleteFrontItem)->Unit(benchmark::kMicrosecond);

void FlipFrontItem(benchmark::State& state) {
    editPress(state, [](app::GameHost& h) { toolOn<game::BTN_FlipImage>(h, "ButtonFlip")->FlipImage(); });
}
BENCHMARK(FlipFrontItem)->Unit(benchmark::kMicrosecond);

// The front item is moved off its place first, so the magnet has one to snap back.
void MagnetSnapsBack(benchmark::State& state) {
    editPress(
        state, [](app::GameHost& h) { toolOn<game::BTN_FlipImage>(h, "ButtonMagnet")->SnapToGrid(); },
        [](app::GameHost& h) {
            game::ActiveItems* r = registryOf(h);
            platform::SceneObject* front = r->PlayerSelectedActiveItem.front();
            platform::Vec3 at = front->position();
            front->setPosition(platform::Vec3{at.x + 0.5f, at.y - 0.25f, at.z});
            r->ThereHasBeenMovement = true;
        });
}
BENCHMARK(MagnetSnapsBack)->Unit(benchmark::kMicrosecond);

void ChangeLayer(benchmark::State& state) {
    editPress(state,
              [](app::GameHost& h) { toolOn<game::BTNBringtoTOP>(h, "ButtonbringtoTop")->SortToTop(); });
}
BENCHMARK(ChangeLayer)->Unit(benchmark::kMicrosecond);

void SendFrontItemBack(benchmark::State& state) {
    editPress(state,
              [](app::GameHost& h) { toolOn<game::BTNBringtoTOP>(h, "ButtonSendBack")->BringBackwards(); });
}
BENCHMARK(SendFrontItemBack)->Unit(benchmark::kMicrosecond);

// The wear tile takes off the scarf, the glasses, the beret and the bouquet.
void ClearWearTile(benchmark::State& state) {
    editPress(
        state, [](app::GameHost& h) { toolOn<game::BTN_ClearCategory>(h, "WearClearBTN")->ClearCategory(); },
        {}, undo);
}
BENCHMARK(ClearWearTile)->Unit(benchmark::kMicrosecond);

game::ChangeSecondHairColour* dyeSwatch(game::ActiveItems& r, std::size_t i) {
    return i < r.SecondHairColourBTNList.size()
               ? r.SecondHairColourBTNList[i]->get<game::ChangeSecondHairColour>()
               : nullptr;
}

// Two dye swatches in turn, each recolouring the hair's ends, and the frame that shows it (timed
// with the argument 1; untimed with 0, which leaves the tap alone).
void DyeTapWithFrame(benchmark::State& state) {
    app::GameHost host(bigStage());
    host.start();
    if (!settle(host)) return state.SkipWithError("something moves for ever");
    game::ActiveItems* registry = registryOf(host);
    auto* first = dyeSwatch(*registry, 0);
    auto* second = dyeSwatch(*registry, 1);
    if (!first || !second) {
        state.SkipWithError("the dye tab has fewer than two swatches");
        return;
    }
    bool flip = false;
    double damaged = 0;
    for (auto _ : state) {
        (flip ? first : second)->ChangeColour();
        flip = !flip;
        if (!state.range(0)) state.PauseTiming();
        host.frame();
        if (!state.range(0)) state.ResumeTiming();
        damaged += host.renderer().lastDamage().share();
    }
    // The share of the frame each tap drew again.
    state.counters["damaged"] = benchmark::Counter(damaged, benchmark::Counter::kAvgIterations);
}
BENCHMARK(DyeTapWithFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The strip the shared dye material holds, set on it again 100 times, then a frame: the counter
// says how many recolourings that cost per round (none: the strip is the same).
void SameDyeStripSetAgain(benchmark::State& state) {
    app::GameHost host(bigStage());
    host.start();
    game::ActiveItems* registry = registryOf(host);
    auto* swatch = dyeSwatch(*registry, 1);
    if (!swatch) {
        state.SkipWithError("the dye tab has no swatch");
        return;
    }
    swatch->ChangeColour();
    if (!settle(host)) return state.SkipWithError("something moves for ever");
    platform::SceneObject* shown = nullptr;
    for (platform::SceneObject* dye : registry->secondhairToColour)
        if (dye->activeInHierarchy()) shown = dye;
    if (!shown) {
        state.SkipWithError("no dye copy shows");
        return;
    }
    const auto& cache = platform::DerivedImages::of(host.engine());
    const auto builds = cache.recolourBuilds();
    const auto composed = host.renderer().composeCount();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) game::setGradientMap(shown, swatch->m_MainTexture);
        host.frame();
    }
    if (host.renderer().composeCount() != composed)
        state.SkipWithError("the same strip recomposed the frame");
    state.counters["recolours"] = benchmark::Counter(static_cast<double>(cache.recolourBuilds() - builds),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(SameDyeStripSetAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
