#pragma once
// Services: what the game asks of the device around it, as a phone would offer: keep a picture in
// the gallery, share a file, open a web link, quit.
//
//   std::unique_ptr<platform::Services> services = std::make_unique<platform::DesktopServices>(
//       [&] { engine.quit(); });
//   services->saveToGallery(png, "Dress Up", "Look.png");
//
// Two forms: DesktopServices (desktop/) hands requests to the desktop around the game, and
// HeadlessServices (headless/) records them for tests and scripted runs. Both refuse the same
// things: album and file names are single UTF-8 names (no "/", not "." or "..", not empty),
// pictures must be PNG data, links must be http:// or https://, and a shared file must exist.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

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
    // Where the last picture the gallery accepted was written; empty when it kept no file.
    const std::filesystem::path& lastSavedPicture() const { return lastSavedPicture_; }

   protected:
    std::filesystem::path lastSavedPicture_;
};

// An http:// or https:// link (scheme in any case) with a host and no spaces or control characters.
bool isWebLink(std::string_view url);

}  // namespace platform
