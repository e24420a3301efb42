#include "saving/SaveHistory.hpp"

#include "platform/core/Log.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

namespace {
std::string fileName() { return std::to_string(HistoryStates::HistoryStateVersion) + "history.temp"; }
}  // namespace

std::string SaveHistory::statePath(const SaveFolder& folder) { return folder.path() + "/" + fileName(); }

bool SaveHistory::SaveTempState(const SaveFolder& folder, const HistoryStates& states) {
    std::string path = statePath(folder);
    platform::Log::info("Saved to /" + fileName());
    // A state lives only while the game runs and is never read by a later run: a tap must not
    // wait for the disk.
    return writeRecordFile(folder, path, HistoryData(states), platform::Durability::Replaceable);
}

std::optional<HistoryData> SaveHistory::LoadTempState(const SaveFolder& folder) {
    std::string path = statePath(folder);
    platform::Log::info("Loading from /" + fileName());
    // An undo state is only a copy of what the game has in memory: an unreadable one is worth nothing.
    auto data = readRecord<HistoryData>(folder, path, "The undo state " + path + " holds no look", nullptr,
                                        platform::Unreadable::Discard);
    if (!data) return std::nullopt;
    platform::Log::info("Loading...");
    return data;
}

void SaveHistory::DeleteFile(const SaveFolder& folder) { deleteSaveFile(folder, statePath(folder)); }

void SaveHistory::DeleteAllHistory(const SaveFolder& folder) {
    std::string path = statePath(folder);
    if (folder.storage() && checkSaveFile(folder, path, platform::Unreadable::Discard) != FileCheck::Missing)
        deleteSaveFile(folder, path);
}

void SaveHistory::CheckFileExists(const SaveFolder& folder) {
    HistoryStates::HistoryStateFileExists =
        folder.storage() &&
        checkSaveFile(folder, statePath(folder), platform::Unreadable::Discard) == FileCheck::Present;
}

}  // namespace game
