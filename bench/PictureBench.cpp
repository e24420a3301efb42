// A picture of the stage at phone resolutions: the capture alone (the screen's frame encoded
// and written to the gallery, all at the end of one frame), and the whole sequence from the
// press to the interface coming back, with the longest frame it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/GameHost.hpp"
#include "pictures/BTN_TakeScreenshot.hpp"
#include "pictures/PictureRun.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/Renderer.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::temp_directory_path() / "dressup-bench-pictures";

app::HostConfig pictureConfig(benchmark::State& state) {
    app::HostConfig c;
    c.width = int(state.range(0));
    c.height = int(state.range(1));
    c.dataDir = fs::temp_directory_path() / "dressup-bench";
    c.contentDir = DRESSUP_CONTENT_DIR;
    c.scene = "Stage";
    c.picturesDir = kPictures;
    return c;
}

void emptyGallery() {
    std::error_code ec;
    fs::remove_all(kPictures, ec);
}

void PictureCaptureToFile(benchmark::State& state) {
    app::GameHost host(pictureConfig(state));
    host.start();
    host.frame();
    for (auto _ : state) {
        const auto png = platform::encodeOpaquePng(host.renderer().frame());
        benchmark::DoNotOptimize(host.services().saveToGallery(png, "DressUp", "Image.png"));
        state.PauseTiming();
        emptyGallery();
        state.ResumeTiming();
    }
}
BENCHMARK(PictureCaptureToFile)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// Manual time: the longest frame of each sequence, which is the one that captures.
void PictureLongestFrame(benchmark::State& state) {
    app::GameHost host(pictureConfig(state));
    host.start();
    host.frame();
    platform::Scene* scene = host.engine().scenes().activeScene();
    platform::SceneObject* camera = scene ? scene->findIncludingInactive("BTN_camera") : nullptr;
    platform::SceneObject* holder = scene ? scene->find("ScriptHolder") : nullptr;
    if (!camera || !holder) return state.SkipWithError("no camera button");
    auto* run = holder->get<game::PictureRun>();
    double longFrames = 0;
    for (auto _ : state) {
        camera->get<game::BTN_TakeScreenshot>()->OnSaveScreenshotPress();
        double longest = 0;
        int frames = 0;
        while (run->busy && frames++ < 600) {
            const auto start = std::chrono::steady_clock::now();
            host.frame();
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, took);
            if (took > 1.0 / 60) longFrames += 1;
        }
        state.SetIterationTime(longest);
        emptyGallery();
    }
    state.counters["long_frames_per_picture"] = benchmark::Counter(longFrames / double(state.iterations()));
}
BENCHMARK(PictureLongestFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
