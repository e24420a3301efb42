#include "app/GameHost.hpp"

#include <algorithm>

#include "content/Content.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Ui.hpp"

namespace app {

GameHost::GameHost(HostConfig config) : config_(std::move(config)) {
    storage_ = std::make_unique<platform::Storage>(config_.dataDir);
    storage_->ensureFolders();
    prefs_ = std::make_unique<platform::Prefs>(config_.dataDir / "prefs.json", storage_.get());
    if (config_.headless)
        audioBackend_ = std::make_unique<platform::SilentAudioBackend>();
    else
        audioBackend_ = std::make_unique<platform::SdlAudioBackend>();
    audio_ = std::make_unique<platform::AudioSystem>(*audioBackend_);
    auto quit = [this] {
        engine_.quit();
        if (config_.onQuit) config_.onQuit();
    };
    if (config_.headless)
        services_ = std::make_unique<platform::HeadlessServices>(config_.picturesDir, quit);
    else
        services_ = std::make_unique<platform::DesktopServices>(quit);

    engine_.scenes().setFramesWaitForBackgroundWork(config_.framesWaitForLoads);
    renderer_ = std::make_unique<platform::Renderer>(config_.width, config_.height);
    ui_ = std::make_unique<platform::UiRenderer>(engine_);
    renderer_->addOverlay(ui_.get());
    input_ = std::make_unique<platform::Input>();
    animators_ = std::make_unique<platform::AnimatorSystem>();
    engine_.addSystem(input_.get());
    engine_.addSystem(animators_.get());
    engine_.addSystem(renderer_.get());

    engine_.setService(storage_.get());
    engine_.setService(prefs_.get());
    engine_.setService(services_.get());
    engine_.setService(audio_.get());
    engine_.setService(renderer_.get());
    engine_.setService(input_.get());
    // Rasterised art is kept per engine, in memory and on disk for the next run.
    art_ = std::make_shared<platform::ArtCache>(engine_.workPool(), config_.artCacheDir.empty()
                                                                        ? storage_->cacheFolder() / "art"
                                                                        : config_.artCacheDir);
    engine_.setService(art_.get());
}

GameHost::~GameHost() {
    // Scenes go first: their behaviours may still talk to the parts below while they unload.
    engine_.scenes().unloadAll();
    // engine_ is declared ahead of these parts and so is destroyed after them; they are taken out
    // while they still exist, in the reverse of the order they were added.
    engine_.removeSystem(renderer_.get());
    engine_.removeSystem(animators_.get());
    engine_.removeSystem(input_.get());
}

namespace {

// Null when the name is empty or in the list, so an empty name passes even if there are no scenes.
std::optional<std::string> unknownScene(const std::vector<std::string>& scenes, const std::string& name) {
    if (name.empty() || std::find(scenes.begin(), scenes.end(), name) != scenes.end()) return std::nullopt;
    std::string known;
    for (const std::string& n : scenes) known += (known.empty() ? "" : ", ") + n;
    return "there is no scene \"" + name + "\" (the scenes are: " + known + ")";
}

}  // namespace

// Needs only the config, so a wrong name can be reported before a host, with its folders and
// audio, is made.
std::optional<std::string> GameHost::sceneProblem(const HostConfig& config) {
    return unknownScene(content::sceneNames(), config.scene);
}

std::optional<std::string> GameHost::start() {
    platform::SceneManager& scenes = engine_.scenes();
    content::registerScenes(scenes, content::Assets(config_.contentDir, art_));
    if (auto problem = unknownScene(scenes.namesInBuild(), config_.scene)) return problem;
    // An empty name means build index 0; buildIndexOf() is reached only with a name the check
    // above has found.
    scenes.loadNow(config_.scene.empty() ? 0 : scenes.buildIndexOf(config_.scene));
    return std::nullopt;
}

void GameHost::frame() { frame(platform::Engine::kFixedStep); }

void GameHost::frame(double deltaTime) {
    engine_.frame(deltaTime);
    audio_->advance(static_cast<float>(deltaTime));
}

void GameHost::resize(int width, int height) { renderer_->setFrameSize(width, height); }

const platform::HeadlessServices* GameHost::headlessServices() const {
    // The cast gives null when the services are the desktop ones, which is how callers tell a
    // window from a headless run.
    return dynamic_cast<const platform::HeadlessServices*>(services_.get());
}

const platform::SilentAudioBackend* GameHost::silentAudio() const {
    return dynamic_cast<const platform::SilentAudioBackend*>(audioBackend_.get());
}

}  // namespace app
