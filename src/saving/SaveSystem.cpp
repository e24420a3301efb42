#include "saving/SaveSystem.hpp"

#include "platform/core/Log.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

std::string SaveSystem::outfitPath(const SaveFolder& folder, int n) {
    return folder.path() + "/" + std::to_string(n) + "player.fun";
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
    if (deleteSaveFile(folder, outfitPath(folder, n))) deleteSaveFile(folder, picturePath(folder, n));
}

}  // namespace game
