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

// A line per key and per kind; a key or a name holds no line break (the wardrobe names them).
std::string bareText(const PositionTable& itemPos, const std::vector<std::string>& bare) {
    std::string text = std::string(kBareHeader) + "\n";
    for (const auto& [key, place] : itemPos) text += "key " + key + "\n";
    for (const std::string& kind : bare) text += "bare " + kind + "\n";
    return text;
}

}  // namespace

bool SaveSystem::SaveBareKinds(const SaveFolder& folder, int n, const PositionTable& itemPos,
                               const std::vector<std::string>& bare) {
    if (!folder.storage()) return false;
    const std::string path = barePath(folder, n);
    // Nothing left bare is what no file says too.
    if (bare.empty()) return deleteSaveFile(folder, path);
    return folder.storage()->writeFileSafely(path, bareText(itemPos, bare));
}

std::vector<std::string> SaveSystem::LoadBareKinds(const SaveFolder& folder, int n,
                                                   const PositionTable& itemPos) {
    std::ifstream in(barePath(folder, n), std::ios::binary);
    if (!in) return {};
    std::vector<std::string> keys, bare;
    std::string line;
    if (!std::getline(in, line) || line != kBareHeader) return {};
    while (std::getline(in, line)) {
        if (line.starts_with("key "))
            keys.push_back(line.substr(4));
        else if (line.starts_with("bare "))
            bare.push_back(line.substr(5));
    }
    std::vector<std::string> recorded;
    for (const auto& [key, place] : itemPos) recorded.push_back(key);
    if (keys != recorded) {
        platform::Log::info("The bare kinds beside slot " + std::to_string(n) +
                            " were written with another look");
        return {};
    }
    return bare;
}

}  // namespace game
