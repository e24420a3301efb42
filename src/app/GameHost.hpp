#pragma once
// GameHost: everything one run of the game needs, built in one place for the window and the
// headless runner alike, so both share every code path but the last device call. It makes the
// engine and plugs in input, animation, rendering, audio, preferences, storage and services, then
// registers the content's scenes and loads the first one.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Services.hpp"
#include "platform/system/Storage.hpp"
#include "platform/system/desktop/DesktopServices.hpp"
#include "platform/system/headless/HeadlessServices.hpp"

namespace platform {
class ArtCache;
class Renderer;
class Input;
class UiRenderer;
class AnimatorSystem;
}  // namespace platform

namespace app {

struct HostConfig {
    bool headless = true;
    int width = 540;
    int height = 960;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // Where rasterised art is kept between runs; empty: the data folder's cache. The tests share
    // one, so each of their fresh data folders need not draw the art again.
    std::filesystem::path artCacheDir;
    std::string scene;                                 // empty: the first scene of the build
    std::optional<std::filesystem::path> picturesDir;  // headless: the gallery also writes here
    std::function<void()> onQuit;                      // the window closes; headless runs just record it
    bool rememberWindow = true;                        // the window opens where the last run left it
    // Headless runs wait for art loading on other threads, so a script's frames repeat exactly; a
    // window keeps drawing its loading screen meanwhile.
    bool framesWaitForLoads = true;
};

class GameHost {
   public:
    explicit GameHost(HostConfig config);
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;
    ~GameHost();

    // Registers the content's scenes and loads the configured one; a message naming the scenes
    // there are when it is not one of them (nothing is loaded then).
    std::optional<std::string> start();
    static std::optional<std::string> sceneProblem(const HostConfig& config);
    void frame();                  // fixed step
    void frame(double deltaTime);  // window time
    void resize(int width, int height);

    platform::Engine& engine() { return engine_; }
    platform::Input& input() { return *input_; }
    platform::Renderer& renderer() { return *renderer_; }
    platform::Prefs& prefs() { return *prefs_; }
    platform::Storage& storage() { return *storage_; }
    platform::Services& services() { return *services_; }
    platform::AudioSystem& audio() { return *audio_; }
    // What the headless services and the silent audio recorded; null in a window.
    const platform::HeadlessServices* headlessServices() const;
    const platform::SilentAudioBackend* silentAudio() const;
    const HostConfig& config() const { return config_; }

   private:
    HostConfig config_;
    platform::Engine engine_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::Prefs> prefs_;
    std::unique_ptr<platform::AudioBackend> audioBackend_;
    std::unique_ptr<platform::AudioSystem> audio_;
    std::unique_ptr<platform::Services> services_;
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::AnimatorSystem> animators_;
    std::unique_ptr<platform::UiRenderer> ui_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::shared_ptr<platform::ArtCache> art_;
};

}  // namespace app
