#include "saving/SaveHistory.hpp"

#include <filesystem>
#include <system_error>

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
    return writeRecordFile(folder, path, toNrbf(HistoryData(states)));
}

std::optional<HistoryData> SaveHistory::LoadTempState(const SaveFolder& folder) {
    std::string path = statePath(folder);
    platform::Log::info("Loading from /" + fileName());
    auto root = readRecordFile(folder, path);
    if (!root) return std::nullopt;
    std::string why;
    auto data = historyDataFrom(*root, &why);
    if (!data) {
        platform::Log::error("The undo state " + path + " holds no look and was left alone: " + why);
        return std::nullopt;
    }
    platform::Log::info("Loading...");
    return data;
}

void SaveHistory::DeleteFile(const SaveFolder& folder) { deleteSaveFile(folder, statePath(folder)); }

void SaveHistory::DeleteAllHistory(const SaveFolder& folder) {
    std::string path = statePath(folder);
    std::error_code ec;
    if (folder.storage() && std::filesystem::exists(path, ec)) deleteSaveFile(folder, path);
}

void SaveHistory::CheckFileExists(const SaveFolder& folder) {
    std::error_code ec;
    HistoryStates::HistoryStateFileExists =
        folder.storage() && std::filesystem::exists(statePath(folder), ec);
}

}  // namespace game
