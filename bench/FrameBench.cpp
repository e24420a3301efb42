// Frame costs of the stage at phone resolution: composing the whole picture, a frame while a panel,
// the palette or a page slides, and a frame in which nothing changed (which must cost next to
// nothing, since the renderer skips it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/GameHost.hpp"
#include "menus/PageSwiper.hpp"
#include "menus/PanelOpener.hpp"
#include "menus/PanelSideOpener.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/Renderer.hpp"

namespace {

std::atomic<std::size_t> allocations{0};
std::size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace

// Counted, so a benchmark can say how many allocations a frame makes. ThreadSanitizer's runtime
// brings its own operator new, so a build with it counts none.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DRESSUP_SANITIZER_NEW 1
#endif
#endif
#ifndef DRESSUP_SANITIZER_NEW
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

app::HostConfig benchConfig() {
    app::HostConfig c;
    c.width = 1080;
    c.height = 1920;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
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

// Runs frames until the start-up motions (the first page arrow's attention pulse) are over; an
// animation that never ends would keep every frame composing.
// Nothing moves: the next wake is a timer's (the play timer counts once a second), not a frame's.
bool still(const platform::Engine& engine) { return engine.nextWakeIn() > 0.5; }

bool settle(app::GameHost& host) {
    for (int i = 0; i < 600; ++i) {
        host.frame();
        if (still(host.engine())) return true;
    }
    return false;
}

void UnchangedFrame(benchmark::State& state) {
    app::GameHost host(benchConfig());
    host.start();
    if (!settle(host)) return state.SkipWithError("something moves for ever");
    const auto composed = host.renderer().composeCount();
    for (auto _ : state) host.frame();
    if (host.renderer().composeCount() != composed) state.SkipWithError("an unchanged frame was composed");
}
BENCHMARK(UnchangedFrame)->Unit(benchmark::kMicrosecond);

// A frame while something slides at 1080 x 1920: the wardrobe panel (0), the colour palette (1) or
// a page of the wardrobe (2). The motion starts again whenever it has ended, so every frame timed is
// a frame of a slide. The allocations counter is per frame, of the whole frame.
void SlideFrame(benchmark::State& state) {
    app::GameHost host(benchConfig());
    host.start();
    if (!settle(host)) return state.SkipWithError("something moves for ever");
    platform::Engine& engine = host.engine();
    platform::SceneObject* opener = engine.find("PanelOpener");
    platform::SceneObject* side = engine.find("PanelSideOpener");
    platform::SceneObject* strip = engine.find("HairStrip");
    if (!opener || !side || !strip) return state.SkipWithError("no panel, palette or page strip");
    const auto start = [&] {
        switch (state.range(0)) {
            case 0:
                opener->get<game::PanelOpener>()->OpenPanel();
                break;
            case 1:
                side->get<game::PanelSideOpener>()->OpenCloseColourPalette();
                break;
            default: {
                auto* s = strip->get<game::PageSwiper>();
                s->CurrentPage < s->NoOfPanels ? s->OnNextPage() : s->OnPrevPage();
            }
        }
    };
    start();
    std::size_t allocated = 0, frames = 0;
    for (auto _ : state) {
        if (still(engine)) start();
        const std::size_t before = allocationCount();
        host.frame();
        allocated += allocationCount() - before;
        ++frames;
    }
    state.counters["allocations"] = benchmark::Counter(double(allocated) / double(frames ? frames : 1));
}
BENCHMARK(SlideFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
