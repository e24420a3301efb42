/*
 * Builds the two paths of a save slot and leaves the reading, writing and deleting to the helpers
 * of SaveFiles. Only the missing-file flag outlives a call, so Player::SelectedSection must be
 * right before each save, load or delete.
 */
#include "saving/SaveSystem.hpp"

#include "platform/core/Log.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

namespace {
std::string number() { return std::to_string(Player::SelectedSection); }
}  // namespace

std::string SaveSystem::outfitPathOf(const SaveFolder& folder, int n) {
    return folder.path() + "/" + std::to_string(n) + "player.fun";
}
// For the folder /a/saves and n = 2 this gives /a/saves2.png, while the look is in
// /a/saves/2player.fun.
std::string SaveSystem::picturePathOf(const SaveFolder& folder, int n) {
    return folder.path() + std::to_string(n) + ".png";
}
std::string SaveSystem::outfitPath(const SaveFolder& folder) {
    return outfitPathOf(folder, Player::SelectedSection);
}
std::string SaveSystem::picturePath(const SaveFolder& folder) {
    return picturePathOf(folder, Player::SelectedSection);
}

bool SaveSystem::SavePlayer(const SaveFolder& folder, const Player& player) {
    std::string path = outfitPath(folder);
    platform::Log::info("Saved to /" + number() + "player.fun");
    return writeRecordFile(folder, path, PlayerData(player));
}

std::optional<PlayerData> SaveSystem::LoadPlayer(const SaveFolder& folder) {
    std::string path = outfitPath(folder);
    platform::Log::info("Loading from /" + number() + "player.fun");
    return readRecord<PlayerData>(folder, path, "The save file " + path + " holds no look",
                                  &saveSystemFileNotFound);
}

// The look goes first: if it cannot be deleted, the picture stays too.
void SaveSystem::DeleteFile(const SaveFolder& folder) {
    if (deleteSaveFile(folder, outfitPath(folder))) deleteSaveFile(folder, picturePath(folder));
}

}  // namespace game
