/*
 * Vets the pictures, files and links that the game hands over, and writes accepted pictures to
 * disk. Each refusal is logged here, so a caller only has to pass on the false or empty result.
 * checkPicture() has to come before writePicture(), which joins album and file name onto the root
 * without checking them again. Nothing is remembered between calls; which names are taken is read
 * from the folder each time.
 */
#include "platform/system/detail/ServiceHelpers.hpp"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/core/Text.hpp"
#include "platform/system/FileErrors.hpp"
#include "platform/system/Services.hpp"
#include "platform/system/Storage.hpp"

namespace platform::detail {
namespace fs = std::filesystem;

namespace {

// Bounds the search in freePath(): n runs from 0 to 9999, so the last name tried for "Look.png" is
// "Look 9999.png".
constexpr int kMaxNumberedNames = 10000;

// The name becomes one path component, so a slash, "." or ".." could lead out of the intended
// folder, and a NUL would cut the path short in a system call.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && isUtf8(name);
}

// Compares the signature only; the size test comes first so that std::equal never reads past a
// short span.
bool looksLikePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// "Look.png", then "Look 1.png", "Look 2.png", ...
fs::path numberedName(std::string_view fileName, int n) {
    const fs::path name{std::string(fileName)};
    if (n == 0) return name;
    // The number goes before the last extension: "a.b.png" with n = 2 gives "a.b 2.png".
    return name.stem().string() + " " + std::to_string(n) + name.extension().string();
}

std::optional<fs::path> freePath(const fs::path& folder, std::string_view fileName) {
    for (int n = 0; n < kMaxNumberedNames; ++n) {
        fs::path candidate = folder / numberedName(fileName, n);
        std::error_code ec;
        // symlink_status() does not follow links, so a dangling link counts as taken. A missing
        // name may set ec too, hence the type is tested before the error.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
        if (ec) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

// Names and links from the game end up in log lines; keep those lines whole.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return "\"" + out + "\"";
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

// Writes a checked picture under root/album/ with a name not taken yet; the path written.
std::optional<fs::path> writePicture(const fs::path& root, std::span<const std::uint8_t> png,
                                     std::string_view album, std::string_view fileName,
                                     std::string_view otherRoot) {
    const fs::path folder = root / std::string(album);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories() also returns false when the folder already exists, so only ec tells a
    // failure.
    if (ec) {
        Log::error("gallery: could not create the folder " + inQuotes(folder) + ": " +
                   describeWriteError(ec.value(), folder, Written::Folder) +
                   (otherRoot.empty() ? "" : "; " + std::string(otherRoot)));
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
    // Links are followed, so a link to a regular file passes; a folder or a missing path does not.
    if (!fs::is_regular_file(file, ec)) {
        Log::error("share: refused " + inQuotes(file) + ": it is not a file");
        return std::nullopt;
    }
    // A relative "-x.png" becomes "/current/folder/-x.png"; links in the path are not resolved.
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

}  // namespace platform::detail
