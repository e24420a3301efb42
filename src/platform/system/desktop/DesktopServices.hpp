#pragma once
// DesktopServices: the services on a Linux desktop.
//
// It keeps pictures in <pictures>/<album>/, where <pictures> is $XDG_PICTURES_DIR, else
// XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else ~/Pictures. It
// never overwrites an earlier picture: "Look.png" is followed by "Look 1.png", "Look 2.png" and so
// on. share() and openUrl() hand the file or link to xdg-open, started with an argv array (never a
// shell); the desktop has no share sheet, so share() opens the file and the subject and text have
// nowhere to go. Started programs are reaped without blocking on every later launch and whenever
// the game calls reapChildren(). openUrl() takes only http:// and https:// links; anything else is
// refused and logged. quit() calls the function given at construction.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/Services.hpp"

namespace platform {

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

}  // namespace platform
