#pragma once
// PersistentSaveSystem: the slot labels, "<save folder>/playerdatatext.fun" in the folder given.
#include <optional>
#include <string>

#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"

namespace game {

class ActiveItems;

class PersistentSaveSystem {
   public:
    // False when the file could not be written; the old file is then kept whole.
    static bool PersistentSave(const SaveFolder& folder, const ActiveItems& activeItems);
    static std::optional<PersistentData> LoadPersistantSave(const SaveFolder& folder);

    static std::string labelsPath(const SaveFolder& folder);
};

}  // namespace game
