#include "platform/system/Services.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <sstream>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/core/Text.hpp"
#include "platform/system/Storage.hpp"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMaxNumberedNames = 10000;
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

// Names and links from the game end up in log lines; keep those lines whole.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return "\"" + out + "\"";
}

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

// ---- pictures

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && isUtf8(name);
}

bool looksLikePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// Refuses, with a log line, what no gallery should take.
bool checkPicture(std::span<const std::uint8_t> png, std::string_view album, std::string_view fileName) {
    if (!isPlainName(album) || !isPlainName(fileName)) {
        Log::error("gallery: refused the picture " + printable(fileName) + " in the album " +
                   printable(album) + ": each must be a single UTF-8 name");
        return false;
    }
    if (!looksLikePng(png)) {
        Log::error("gallery: refused " + printable(fileName) + ": the data is not a PNG");
        return false;
    }
    return true;
}

// "Look.png", then "Look 1.png", "Look 2.png", ...
fs::path numberedName(std::string_view fileName, int n) {
    const fs::path name{std::string(fileName)};
    if (n == 0) return name;
    return name.stem().string() + " " + std::to_string(n) + name.extension().string();
}

std::optional<fs::path> freePath(const fs::path& folder, std::string_view fileName) {
    for (int n = 0; n < kMaxNumberedNames; ++n) {
        fs::path candidate = folder / numberedName(fileName, n);
        std::error_code ec;
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
        if (ec) return std::nullopt;
    }
    return std::nullopt;
}

// Writes a checked picture under root/album/ with a name not taken yet; the path written.
std::optional<fs::path> writePicture(const fs::path& root, std::span<const std::uint8_t> png,
                                     std::string_view album, std::string_view fileName) {
    const fs::path folder = root / std::string(album);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::error("gallery: could not create the folder " + inQuotes(folder) + ": " + ec.message());
        return std::nullopt;
    }
    const auto target = freePath(folder, fileName);
    if (!target) {
        Log::error("gallery: found no free name for " + printable(fileName) + " in " + inQuotes(folder));
        return std::nullopt;
    }
    if (!writeFileSafely(*target, png)) return std::nullopt;
    Log::info("gallery: saved " + inQuotes(*target));
    return target;
}

// ---- sharing and links

// The absolute path of a file to share, so that xdg-open never takes it for an option.
std::optional<fs::path> shareableFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::error("share: refused " + inQuotes(file) + ": it is not a file");
        return std::nullopt;
    }
    fs::path absolute = fs::absolute(file, ec);
    if (ec) {
        Log::error("share: refused " + inQuotes(file) + ": " + ec.message());
        return std::nullopt;
    }
    return absolute;
}

bool acceptLink(std::string_view url) {
    if (isWebLink(url)) return true;
    Log::error("links: refused " + printable(url) + ": only http:// and https:// links open");
    return false;
}

// ---- user-dirs.dirs

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One line such as XDG_PICTURES_DIR="$HOME/Pictures"; xdg-user-dirs writes only $HOME-relative
// or absolute values.
std::optional<fs::path> picturesLine(std::string_view line, const fs::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    line = trim(line);
    if (!line.starts_with(kKey)) return std::nullopt;
    std::string_view value = line.substr(kKey.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    if (value == "$HOME") return home;
    if (value.starts_with("$HOME/")) return home / std::string(value.substr(6));
    if (value.starts_with('/')) return fs::path(std::string(value));
    return std::nullopt;
}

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

// True once the child has ended (a failure is logged) or is no longer ours to wait for.
bool reaped(pid_t pid, const std::string& program) {
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return false;
    if (result == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        Log::error("desktop: " + program + " (pid " + std::to_string(pid) + ") failed, status " +
                   std::to_string(status));
    }
    return true;
}

}  // namespace

json Services::record() const { return json::object(); }

bool isWebLink(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    const bool clean = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    return clean && isUtf8(url);
}

// ---- DesktopServices

DesktopServices::DesktopServices(std::function<void()> onQuit, Launcher launcher)
    : onQuit_(std::move(onQuit)), launcher_(std::move(launcher)) {}

// Programs still running are left to finish; they go to init when the game exits.
DesktopServices::~DesktopServices() { reapChildren(); }

fs::path DesktopServices::picturesFolder() {
    if (auto dir = folderFromEnv("XDG_PICTURES_DIR")) return *dir;
    const fs::path home = homeFolder();
    return picturesFromUserDirs(home).value_or(home / "Pictures");
}

bool DesktopServices::saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                                    std::string_view fileName) {
    return checkPicture(png, album, fileName) && writePicture(picturesFolder(), png, album, fileName);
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
        Log::error("desktop: could not start " + argv[0] + ": " + std::generic_category().message(err));
        return false;
    }
    children_.push_back({pid, argv[0]});
    return true;
}

// ---- HeadlessServices

HeadlessServices::HeadlessServices(std::optional<fs::path> pictureFolder)
    : pictureFolder_(std::move(pictureFolder)) {}

bool HeadlessServices::saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                                     std::string_view fileName) {
    if (!checkPicture(png, album, fileName)) return false;
    json entry = {{"album", std::string(album)}, {"fileName", std::string(fileName)}, {"bytes", png.size()}};
    if (pictureFolder_) {
        const auto path = writePicture(*pictureFolder_, png, album, fileName);
        if (!path) return false;
        entry["path"] = path->string();
    }
    pictures_.push_back(std::move(entry));
    return true;
}

bool HeadlessServices::share(const fs::path& file, std::string_view subject, std::string_view text) {
    if (!isUtf8(file.string()) || !isUtf8(subject) || !isUtf8(text)) {
        Log::error("share: refused " + printable(file.string()) + ": the path, subject or text is not UTF-8");
        return false;
    }
    if (!shareableFile(file)) return false;
    shared_.push_back(
        {{"path", file.string()}, {"subject", std::string(subject)}, {"text", std::string(text)}});
    return true;
}

bool HeadlessServices::openUrl(std::string_view url) {
    if (!acceptLink(url)) return false;
    links_.push_back(std::string(url));
    return true;
}

void HeadlessServices::quit() { quit_ = true; }

json HeadlessServices::record() const {
    return {{"pictures", pictures_}, {"shared", shared_}, {"links", links_}, {"quit", quit_}};
}

}  // namespace platform
