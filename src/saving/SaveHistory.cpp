#include "saving/SaveHistory.hpp"

#include <system_error>

#include "platform/core/Log.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/SaveFiles.hpp"

namespace game {

namespace {
std::string fileName() { return std::to_string(HistoryStates::HistoryStateVersion) + "history.temp"; }
}  // namespace

std::string SaveHistory::statePath() { return SaveFolder::path() + "/" + fileName(); }

bool SaveHistory::SaveTempState(const HistoryStates& states) {
    std::string path = statePath();
    platform::Log::info("Saved to /" + fileName());
    return writeRecordFile(path, toNrbf(HistoryData(states)));
}

std::optional<HistoryData> SaveHistory::LoadTempState() {
    std::string path = statePath();
    platform::Log::info("Loading from /" + fileName());
    auto root = readRecordFile(path);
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

void SaveHistory::DeleteFile() { deleteSaveFile(statePath()); }

void SaveHistory::DeleteAllHistory() {
    std::string path = statePath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) deleteSaveFile(path);
}

void SaveHistory::CheckFileExists() {
    std::error_code ec;
    HistoryStates::HistoryStateFileExists = std::filesystem::exists(statePath(), ec);
}

}  // namespace game
