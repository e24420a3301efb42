// The way in: the start screen's first frame from an empty host, the frames of the stage's build
// behind the loading screen after Play (the longest one counts), and a language switch that
// rewrites and redraws every label of the stage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/GameHost.hpp"
#include "languages/Language.hpp"
#include "menus/SceneTransitioner.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Renderer.hpp"

namespace {

app::HostConfig config(const char* scene) {
    app::HostConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / "dressup-bench-start-screen";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = scene;
    return c;
}

std::string activeName(app::GameHost& host) {
    return host.engine().activeScene() ? host.engine().activeScene()->name() : "";
}

// From nothing to the first composed frame of the start screen, through the first scene. The
// data folder is kept, so its art cache is warm as on any start after the first.
void StartScreenFirstFrame(benchmark::State& state) {
    {
        app::GameHost warm(config(""));
        warm.start();
        for (int i = 0; i < 4; ++i) warm.frame();
    }
    for (auto _ : state) {
        auto host = std::make_unique<app::GameHost>(config(""));
        host->start();
        int frames = 0;
        std::uint64_t composed = 0;
        while (frames < 10) {
            host->frame();
            ++frames;
            if (activeName(*host) == "Start" && host->renderer().composeCount() > composed) break;
            composed = host->renderer().composeCount();
        }
        if (activeName(*host) != "Start") state.SkipWithError("the start screen did not come");
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartScreenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Play on the start screen, then every frame until the stage is in, as a window runs them (the art
// loads on other threads meanwhile); reports the longest frame.
void StageBuildLongestFrame(benchmark::State& state) {
    double longest = 0;
    int longestAt = -1;  // frames after the tap
    app::HostConfig windowLike = config("");
    windowLike.framesWaitForLoads = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<app::GameHost>(windowLike);
        host->start();
        for (int i = 0; i < 6 && activeName(*host) != "Start"; ++i) host->frame();
        host->frame();
        auto* play = host->engine().activeScene()->find("PlayBTN")->get<game::SceneTransitioner>();
        state.ResumeTiming();
        play->Transition();
        // The art is drawn on other threads while the frames go on, so how many frames the build
        // takes depends on the machine: as many as it needs, up to a minute of work.
        const auto tapped = std::chrono::steady_clock::now();
        for (int i = 0; activeName(*host) != "Stage" &&
                        std::chrono::steady_clock::now() - tapped < std::chrono::minutes(1);
             ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            host->frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > longest) {
                longest = ms;
                longestAt = i;
            }
        }
        state.PauseTiming();
        if (activeName(*host) != "Stage") state.SkipWithError("the stage did not come");
        host.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_at"] = longestAt;
}
BENCHMARK(StageBuildLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// A language button on the stage: every label gets its new text and the frame is drawn.
void LanguageSwitch(benchmark::State& state) {
    app::GameHost host(config("Stage"));
    host.start();
    host.frame();
    auto* language = host.engine().activeScene()->find("Language")->get<game::Language>();
    int n = 1;
    for (auto _ : state) {
        n = n % game::kLanguageCount + 1;
        if (n == 1) language->L1English();
        if (n == 2) language->L2Japanese();
        if (n == 3) language->L3Korean();
        if (n == 4) language->L4SimplifiedChinese();
        if (n == 5) language->L5TraditionalChinese();
        host.frame();
    }
}
BENCHMARK(LanguageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
