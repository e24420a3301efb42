#pragma once
// SaveSystem: the files of save slot file number n: the look in "<save folder>/<n>player.fun" and
// the portrait at "<save folder><n>.png" (no separator: the picture lies beside the save folder,
// named after it), in the folder given. The caller says which slot; the slot controller's
// operations that take none use the selected one (Player::SelectedSection).
#include <optional>
#include <string>
#include <vector>

#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"

namespace game {

class Player;

class SaveSystem {
   public:
    // Whether the outfit file of the last LoadPlayer() was missing; false at the start of each load.
    static inline bool saveSystemFileNotFound = false;

    // False when the file could not be written; the old file is then kept whole.
    static bool SavePlayer(const SaveFolder& folder, const Player& player, int n);
    static std::optional<PlayerData> LoadPlayer(const SaveFolder& folder, int n);
    // The outfit file, then the picture; the first failure is logged and ends it.
    static void DeleteFile(const SaveFolder& folder, int n);

    // What the record of slot n has no place for, in a file beside it: the kinds (by their
    // holders' names) the look left bare, and the keys of the items whose arm lies under the pose.
    // Each reads as none when that file is missing, unreadable, or was written with another look
    // (other keys).
    static bool SaveBareKinds(const SaveFolder& folder, int n, const PositionTable& itemPos,
                              const std::vector<std::string>& bare,
                              const std::vector<std::string>& underPose);
    static std::vector<std::string> LoadBareKinds(const SaveFolder& folder, int n,
                                                  const PositionTable& itemPos);
    static std::vector<std::string> LoadUnderPose(const SaveFolder& folder, int n,
                                                  const PositionTable& itemPos);

    static std::string outfitPath(const SaveFolder& folder, int n);
    static std::string barePath(const SaveFolder& folder, int n);
    static std::string picturePath(const SaveFolder& folder, int n);
};

}  // namespace game
