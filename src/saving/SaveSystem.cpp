#include "saving/SaveSystem.hpp"

#include <fstream>
#include <string_view>

#include "platform/core/Log.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

std::string SaveSystem::outfitPath(const SaveFolder& folder, int n) {
    return folder.path() + "/" + std::to_string(n) + "player.fun";
}
std::string SaveSystem::barePath(const SaveFolder& folder, int n) {
    return folder.path() + "/" + std::to_string(n) + "player.bare";
}
std::string SaveSystem::picturePath(const SaveFolder& folder, int n) {
    return folder.path() + std::to_string(n) + ".png";
}

bool SaveSystem::SavePlayer(const SaveFolder& folder, const Player& player, int n) {
    std::string path = outfitPath(folder, n);
    platform::Log::info("Saved to /" + std::to_string(n) + "player.fun");
    return writeRecordFile(folder, path, PlayerData(player));
}

std::optional<PlayerData> SaveSystem::LoadPlayer(const SaveFolder& folder, int n) {
    std::string path = outfitPath(folder, n);
    platform::Log::info("Loading from /" + std::to_string(n) + "player.fun");
    return readRecord<PlayerData>(folder, path, "The save file " + path + " holds no look",
                                  &saveSystemFileNotFound);
}

void SaveSystem::DeleteFile(const SaveFolder& folder, int n) {
    if (deleteSaveFile(folder, outfitPath(folder, n)) && deleteSaveFile(folder, barePath(folder, n)))
        deleteSaveFile(folder, picturePath(folder, n));
}

namespace {

constexpr std::string_view kBareHeader = "bare kinds 1";

// A line per key, per kind and per item under the pose; a key or a name holds no line break (the
// wardrobe names them). A reader that knows only keys and kinds passes the other lines over.
std::string besideText(const PositionTable& itemPos, const std::vector<std::string>& bare,
                       const std::vector<std::string>& underPose) {
    std::string text = std::string(kBareHeader) + "\n";
    for (const auto& [key, place] : itemPos) text += "key " + key + "\n";
    for (const std::string& kind : bare) text += "bare " + kind + "\n";
    for (const std::string& key : underPose) text += "under " + key + "\n";
    return text;
}

// The lines of the file beside slot n that start with `prefix`, without it: none when the file is
// missing, unreadable, or was written with another look (other keys).
std::vector<std::string> besideLines(const std::string& path, int n, const PositionTable& itemPos,
                                     std::string_view prefix) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::string> keys, found;
    std::string line;
    if (!std::getline(in, line) || line != kBareHeader) return {};
    while (std::getline(in, line)) {
        if (line.starts_with("key "))
            keys.push_back(line.substr(4));
        else if (line.starts_with(prefix))
            found.push_back(line.substr(prefix.size()));
    }
    std::vector<std::string> recorded;
    for (const auto& [key, place] : itemPos) recorded.push_back(key);
    if (keys != recorded) {
        platform::Log::info("The file beside slot " + std::to_string(n) + " was written with another look");
        return {};
    }
    return found;
}

}  // namespace

bool SaveSystem::SaveBareKinds(const SaveFolder& folder, int n, const PositionTable& itemPos,
                               const std::vector<std::string>& bare,
                               const std::vector<std::string>& underPose) {
    if (!folder.storage()) return false;
    const std::string path = barePath(folder, n);
    // Nothing left bare and nothing under the pose is what no file says too.
    if (bare.empty() && underPose.empty()) return deleteSaveFile(folder, path);
    return folder.storage()->writeFileSafely(path, besideText(itemPos, bare, underPose));
}

std::vector<std::string> SaveSystem::LoadBareKinds(const SaveFolder& folder, int n,
                                                   const PositionTable& itemPos) {
    return besideLines(barePath(folder, n), n, itemPos, "bare ");
}

std::vector<std::string> SaveSystem::LoadUnderPose(const SaveFolder& folder, int n,
                                                   const PositionTable& itemPos) {
    return besideLines(barePath(folder, n), n, itemPos, "under ");
}

}  // namespace game
