/*
 * Writes the slot labels held by the registry to one file in the save folder and reads them back
 * as a PersistentData record. Both directions take the file's place from labelsPath(), so they
 * cannot drift apart.
 */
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
    // Logged before the write, so only the returned value tells whether it succeeded.
    platform::Log::info("Saved to /playerdatatext.fun");
    return writeRecordFile(folder, path, PersistentData(activeItems));
}

std::optional<PersistentData> PersistentSaveSystem::LoadPersistantSave(const SaveFolder& folder) {
    std::string path = labelsPath(folder);
    platform::Log::info("Loading from /playerdatatext.fun");
    return readRecord<PersistentData>(folder, path, "The save file " + path + " holds no slot labels");
}

}  // namespace game
