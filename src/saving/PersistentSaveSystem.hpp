#pragma once
// PersistentSaveSystem: the slot labels, "<save folder>/playerdatatext.fun".
#include <optional>
#include <string>

#include "saving/SaveRecords.hpp"

namespace game {

class ActiveItems;

class PersistentSaveSystem {
   public:
    // False when the file could not be written; the old file is then kept whole.
    static bool PersistentSave(const ActiveItems& activeItems);
    static std::optional<PersistentData> LoadPersistantSave();

    static std::string labelsPath();
};

}  // namespace game
