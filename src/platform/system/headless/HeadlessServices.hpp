#pragma once
// HeadlessServices: the services of a run without a desktop. It touches nothing outside the game:
// it records what was asked, for tests and scripted runs, and can also write the pictures under a
// folder of its own so they can be looked at. It refuses what the desktop would refuse and records
// only what it accepted.
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/system/Services.hpp"

namespace platform {

class HeadlessServices : public Services {
   public:
    // With a folder, pictures are also written to <folder>/<album>/ under the desktop's names.
    // quit() is recorded and then calls onQuit, as the desktop would end the game.
    explicit HeadlessServices(std::optional<std::filesystem::path> pictureFolder = std::nullopt,
                              std::function<void()> onQuit = {});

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
    std::function<void()> onQuit_;
    bool quit_ = false;
};

}  // namespace platform
