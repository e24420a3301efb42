#pragma once
// Internal to the services: the checks and file steps that the desktop and the headless forms share,
// so both refuse the same pictures, files and links with the same log lines.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::detail {

std::string inQuotes(const std::filesystem::path& path);
// In quotes, control characters replaced, so a name from the game keeps a log line whole.
std::string printable(std::string_view text);

// Refuses, with a log line, what no gallery should take.
bool checkPicture(std::span<const std::uint8_t> png, std::string_view album, std::string_view fileName);
// Writes a checked picture under root/album/ with a name not taken yet; the path written. When the
// album cannot be made, the log line ends with `otherRoot`, how to choose another root, if given.
std::optional<std::filesystem::path> writePicture(const std::filesystem::path& root,
                                                  std::span<const std::uint8_t> png, std::string_view album,
                                                  std::string_view fileName, std::string_view otherRoot = {});

// The absolute path of a file to share, so that xdg-open never takes it for an option.
std::optional<std::filesystem::path> shareableFile(const std::filesystem::path& file);
// True for a web link; anything else is logged as refused.
bool acceptLink(std::string_view url);

}  // namespace platform::detail
