#include "saving/SaveSystem.hpp"

#include "platform/core/Log.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

namespace {
std::string number() { return std::to_string(Player::SelectedSection); }
}  // namespace

std::string SaveSystem::outfitPath() { return SaveFolder::path() + "/" + number() + "player.fun"; }
std::string SaveSystem::picturePath() { return SaveFolder::path() + number() + ".png"; }

bool SaveSystem::SavePlayer(const Player& player) {
    std::string path = outfitPath();
    platform::Log::info("Saved to /" + number() + "player.fun");
    return writeRecordFile(path, toNrbf(PlayerData(player)));
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    std::string path = outfitPath();
    platform::Log::info("Loading from /" + number() + "player.fun");
    auto root = readRecordFile(path, &saveSystemFileNotFound);
    if (!root) return std::nullopt;
    std::string why;
    auto data = playerDataFrom(*root, &why);
    if (!data) platform::Log::error("The save file " + path + " holds no look and was left alone: " + why);
    return data;
}

void SaveSystem::DeleteFile() {
    if (deleteSaveFile(outfitPath())) deleteSaveFile(picturePath());
}

}  // namespace game
