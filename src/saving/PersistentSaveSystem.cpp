#include "saving/PersistentSaveSystem.hpp"

#include "platform/core/Log.hpp"
#include "saving/SaveFiles.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

std::string PersistentSaveSystem::labelsPath(const SaveFolder& folder) {
    return folder.path() + "/playerdatatext.fun";
}

bool PersistentSaveSystem::PersistentSave(const SaveFolder& folder, const ActiveItems& activeItems) {
    std::string path = labelsPath(folder);
    platform::Log::info("Saved to /playerdatatext.fun");
    return writeRecordFile(folder, path, toNrbf(PersistentData(activeItems)));
}

std::optional<PersistentData> PersistentSaveSystem::LoadPersistantSave(const SaveFolder& folder) {
    std::string path = labelsPath(folder);
    platform::Log::info("Loading from /playerdatatext.fun");
    auto root = readRecordFile(folder, path);
    if (!root) return std::nullopt;
    std::string why;
    auto data = persistentDataFrom(root->root, &why, root->budget);
    if (!data) reportUnusable(folder, path, "The save file " + path + " holds no slot labels: " + why);
    return data;
}

}  // namespace game
