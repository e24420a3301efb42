#pragma once
// SaveSystem: the files of one save slot, numbered by Player::SelectedSection at the moment of
// the call: the look in "<save folder>/<n>player.fun" and the portrait at "<save folder><n>.png"
// (no separator: the picture lies beside the save folder, named after it), in the folder given.
#include <optional>
#include <string>

#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"

namespace game {

class Player;

class SaveSystem {
   public:
    // Whether the outfit file of the last LoadPlayer() was missing; false at the start of each load.
    static inline bool saveSystemFileNotFound = false;

    // False when the file could not be written; the old file is then kept whole.
    static bool SavePlayer(const SaveFolder& folder, const Player& player);
    static std::optional<PlayerData> LoadPlayer(const SaveFolder& folder);
    // The outfit file, then the picture; the first failure is logged and ends it.
    static void DeleteFile(const SaveFolder& folder);

    static std::string outfitPath(const SaveFolder& folder);
    static std::string picturePath(const SaveFolder& folder);
    // The same for file number n.
    static std::string outfitPathOf(const SaveFolder& folder, int n);
    static std::string picturePathOf(const SaveFolder& folder, int n);
};

}  // namespace game
