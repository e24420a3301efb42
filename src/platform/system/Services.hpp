#pragma once
// Services: what the game asks of the device around it, as a phone would offer: keep a picture in
// the gallery, share a file, open a web link, quit.
//
//   std::unique_ptr<platform::Services> services = std::make_unique<platform::DesktopServices>(
//       [&] { engine.quit(); });
//   services->saveToGallery(png, "Dress Up", "Look.png");
//
// DesktopServices keeps pictures in <pictures>/<album>/, where <pictures> is $XDG_PICTURES_DIR,
// else XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else
// ~/Pictures. It never overwrites an earlier picture: "Look.png" is followed by "Look 1.png",
// "Look 2.png" and so on. share() and openUrl() hand the file or link to xdg-open, started with an
// argv array (never a shell); the desktop has no share sheet, so share() opens the file and the
// subject and text have nowhere to go. Started programs are reaped without blocking on every later
// launch and whenever the game calls reapChildren(). openUrl() takes only http:// and https://
// links; anything else is refused and logged. quit() calls the function given at construction.
//
// HeadlessServices touches nothing outside the game: it records what was asked, for tests and
// scripted runs, and can also write the pictures under a folder of its own so they can be looked
// at. It refuses what the desktop would refuse (bad picture names, non-PNG data, non-web links,
// missing files to share) and records only what it accepted. Album and file names are single
// UTF-8 names: no "/", not "." or "..", not empty.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Services {
   public:
    virtual ~Services() = default;
    virtual bool saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                               std::string_view fileName) = 0;
    virtual bool share(const std::filesystem::path& file, std::string_view subject,
                       std::string_view text) = 0;
    virtual bool openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    // What the services were asked so far, for the state dump; an empty object when nothing is kept.
    virtual nlohmann::json record() const;
};

// An http:// or https:// link (scheme in any case) with a host and no spaces or control characters.
bool isWebLink(std::string_view url);

class DesktopServices : public Services {
   public:
    // Starts argv[0] (found on PATH) with argv and does not wait for it; false if it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Without a launcher, programs are started with posix_spawnp and reaped by this object.
    explicit DesktopServices(std::function<void()> onQuit, Launcher launcher = {});
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    static std::filesystem::path picturesFolder();

    bool saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                       std::string_view fileName) override;
    bool share(const std::filesystem::path& file, std::string_view subject, std::string_view text) override;
    bool openUrl(std::string_view url) override;
    void quit() override;

    // Collects started programs that have ended, without waiting; how many are still running.
    std::size_t reapChildren();

   private:
    struct Child {
        pid_t pid;
        std::string program;
    };

    bool launch(const std::vector<std::string>& argv);
    bool spawn(const std::vector<std::string>& argv);

    std::function<void()> onQuit_;
    Launcher launcher_;
    std::vector<Child> children_;
};

class HeadlessServices : public Services {
   public:
    // With a folder, pictures are also written to <folder>/<album>/ under the desktop's names.
    explicit HeadlessServices(std::optional<std::filesystem::path> pictureFolder = std::nullopt);

    bool saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                       std::string_view fileName) override;
    bool share(const std::filesystem::path& file, std::string_view subject, std::string_view text) override;
    bool openUrl(std::string_view url) override;
    void quit() override;

    // {"pictures": [{"album", "fileName", "bytes"(, "path")}], "shared": [{"path", "subject",
    //  "text"}], "links": ["..."], "quit": bool}
    nlohmann::json record() const override;

   private:
    std::optional<std::filesystem::path> pictureFolder_;
    nlohmann::json pictures_ = nlohmann::json::array();
    nlohmann::json shared_ = nlohmann::json::array();
    nlohmann::json links_ = nlohmann::json::array();
    bool quit_ = false;
};

}  // namespace platform
