#include "platform/system/desktop/DesktopServices.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"
#include "platform/system/detail/ServiceHelpers.hpp"

namespace platform {
namespace fs = std::filesystem;
using namespace detail;

namespace {

// A user-dirs.dirs above 65536 bytes counts as unreadable, and the pictures folder falls back to
// Pictures under home.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// ---- user-dirs.dirs

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    // Some kept character exists here, so the second search cannot fail: "  ab\r" gives first 2
    // and last 3, hence a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One line such as XDG_PICTURES_DIR="$HOME/Pictures"; xdg-user-dirs writes only $HOME-relative
// or absolute values.
std::optional<fs::path> picturesLine(std::string_view line, const fs::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    line = trim(line);
    // A commented-out setting starts with '#' after trimming, so it fails here too.
    if (!line.starts_with(kKey)) return std::nullopt;
    std::string_view value = line.substr(kKey.size());
    // The size test comes first because a lone quote is both front and back, and size() - 2 below
    // would wrap round.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    if (value == "$HOME") return home;
    // Six characters go, slash included: an operand starting with '/' would replace home instead
    // of being joined to it. "$HOME/Pictures" leaves "Pictures".
    if (value.starts_with("$HOME/")) return home / std::string(value.substr(6));
    if (value.starts_with('/')) return fs::path(std::string(value));
    return std::nullopt;
}

// Gives nullopt both when the file cannot be read and when no line in it has a usable value; the
// caller treats the two alike.
std::optional<fs::path> picturesFromUserDirs(const fs::path& home) {
    const fs::path config = folderFromEnv("XDG_CONFIG_HOME").value_or(home / ".config");
    const auto bytes = readFileBytes(config / "user-dirs.dirs", kMaxUserDirsBytes);
    if (!bytes) return std::nullopt;
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    std::optional<fs::path> found;
    for (std::string line; std::getline(lines, line);) {
        if (auto dir = picturesLine(line, home)) found = std::move(dir);  // the last one wins, as in a shell
    }
    return found;
}

// ---- starting programs

// The started program gets default signal handling, whatever the game blocked or ignored.
class SpawnAttributes {
   public:
    // A blocked mask and ignored signals survive exec, while caught signals return to their
    // defaults by themselves. The empty mask unblocks everything, and SIGPIPE and SIGCHLD are
    // reset in case the game ignores them.
    SpawnAttributes() {
        ::posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        ::posix_spawnattr_setsigmask(&attr_, &none);
        ::posix_spawnattr_setsigdefault(&attr_, &defaults);
        ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

   private:
    posix_spawnattr_t attr_;
};

// xdg-open says what went wrong in its exit status (see xdg-open(1)); 3 is a missing tool, which
// the player can install or replace by choosing another program for the kind of file.
std::string howItEnded(const std::string& program, int status) {
    if (WIFSIGNALED(status)) return "was stopped by signal " + std::to_string(WTERMSIG(status));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string text = "failed with exit status " + std::to_string(code);
    if (program != "xdg-open") return text;
    if (code == 3)
        return text + "; it found no program to open it with: install one, or choose one with xdg-mime";
    return text;
}

// True once the child has ended (a failure is logged) or is no longer ours to wait for.
bool reaped(pid_t pid, const std::string& program) {
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return false;
    if (result == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        Log::error("desktop: " + program + " (pid " + std::to_string(pid) + ") " +
                   howItEnded(program, status));
    return true;
}

}  // namespace

// ---- DesktopServices

DesktopServices::DesktopServices(std::function<void()> onQuit, Launcher launcher)
    : onQuit_(std::move(onQuit)), launcher_(std::move(launcher)) {}

// Programs still running are left to finish; they go to init when the game exits.
DesktopServices::~DesktopServices() { reapChildren(); }

fs::path DesktopServices::picturesFolder() {
    // The environment wins over the user's file, and the home folder is looked up only when the
    // variable gives no absolute path.
    if (auto dir = folderFromEnv("XDG_PICTURES_DIR")) return *dir;
    const fs::path home = homeFolder();
    return picturesFromUserDirs(home).value_or(home / "Pictures");
}

bool DesktopServices::saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                                    std::string_view fileName) {
    lastSavedPicture_.clear();
    if (!checkPicture(png, album, fileName)) return false;
    const auto path = writePicture(picturesFolder(), png, album, fileName,
                                   "or set XDG_PICTURES_DIR to a folder you can write");
    if (path) lastSavedPicture_ = *path;
    return path.has_value();
}

// The desktop has no share sheet: opening the file lets the person pass it on, and the subject
// and text have nowhere to go.
bool DesktopServices::share(const fs::path& file, std::string_view, std::string_view) {
    const auto target = shareableFile(file);
    return target && launch({"xdg-open", target->string()});
}

bool DesktopServices::openUrl(std::string_view url) {
    return acceptLink(url) && launch({"xdg-open", std::string(url)});
}

void DesktopServices::quit() {
    if (onQuit_) {
        onQuit_();
    } else {
        Log::error("desktop: quit was asked, but the game gave no way to quit");
    }
}

std::size_t DesktopServices::reapChildren() {
    // Polling a child also collects it, so its entry must go in the same pass: the system may give
    // the pid to another process afterwards. With a custom launcher the list stays empty and this
    // returns 0.
    std::erase_if(children_, [](const Child& child) { return reaped(child.pid, child.program); });
    return children_.size();
}

bool DesktopServices::launch(const std::vector<std::string>& argv) {
    return launcher_ ? launcher_(argv) : spawn(argv);
}

bool DesktopServices::spawn(const std::vector<std::string>& argv) {
    reapChildren();
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const SpawnAttributes attributes;
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, args[0], nullptr, attributes.get(), args.data(), environ);
    if (err != 0) {
        Log::error("desktop: could not start " + argv[0] + ": " + std::generic_category().message(err) +
                   (err == ENOENT && argv[0] == "xdg-open" ? "; install the xdg-utils package, which has it"
                    : err == ENOENT                        ? "; it is not on PATH"
                                                           : ""));
        return false;
    }
    children_.push_back({pid, argv[0]});
    return true;
}

}  // namespace platform
