/*
 * Stands in for a desktop by recording requests instead of starting programs. Pictures, files and
 * links pass the same shared checks as on the desktop, and only accepted ones enter the lists that
 * record() returns as JSON. Pictures reach the disk only when a folder was given.
 */
#include "platform/system/headless/HeadlessServices.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Text.hpp"
#include "platform/system/detail/ServiceHelpers.hpp"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;
using namespace detail;

// ---- HeadlessServices

HeadlessServices::HeadlessServices(std::optional<fs::path> pictureFolder, std::function<void()> onQuit)
    : pictureFolder_(std::move(pictureFolder)), onQuit_(std::move(onQuit)) {}

bool HeadlessServices::saveToGallery(std::span<const std::uint8_t> png, std::string_view album,
                                     std::string_view fileName) {
    lastSavedPicture_.clear();
    if (!checkPicture(png, album, fileName)) return false;
    json entry = {{"album", std::string(album)}, {"fileName", std::string(fileName)}, {"bytes", png.size()}};
    // Without a folder the save still succeeds, but the entry has no "path" and lastSavedPicture_
    // stays empty. A failed write returns before the entry is recorded.
    if (pictureFolder_) {
        const auto path = writePicture(*pictureFolder_, png, album, fileName);
        if (!path) return false;
        entry["path"] = path->string();
        lastSavedPicture_ = *path;
    }
    pictures_.push_back(std::move(entry));
    return true;
}

bool HeadlessServices::share(const fs::path& file, std::string_view subject, std::string_view text) {
    // nlohmann::json throws when it dumps a string that is not UTF-8, so such text must not enter
    // the record.
    if (!isUtf8(file.string()) || !isUtf8(subject) || !isUtf8(text)) {
        Log::error("share: refused " + printable(file.string()) + ": the path, subject or text is not UTF-8");
        return false;
    }
    if (!shareableFile(file)) return false;
    // Keeps the path as the caller gave it, not the absolute one from shareableFile().
    shared_.push_back(
        {{"path", file.string()}, {"subject", std::string(subject)}, {"text", std::string(text)}});
    return true;
}

bool HeadlessServices::openUrl(std::string_view url) {
    if (!acceptLink(url)) return false;
    links_.push_back(std::string(url));
    return true;
}

void HeadlessServices::quit() {
    // Set before the callback, so a record() taken inside it already shows the quit.
    quit_ = true;
    if (onQuit_) onQuit_();
}

json HeadlessServices::record() const {
    return {{"pictures", pictures_}, {"shared", shared_}, {"links", links_}, {"quit", quit_}};
}

}  // namespace platform
