#pragma once
// SaveHistory: the file of one undo state, "<save folder>/<s>history.temp", numbered by
// HistoryStates::HistoryStateVersion at the moment of the call, in the folder given.
#include <optional>
#include <string>

#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"

namespace game {

class HistoryStates;

class SaveHistory {
   public:
    // False when the file could not be written; the old file is then kept whole.
    static bool SaveTempState(const SaveFolder& folder, const HistoryStates& states);
    static std::optional<HistoryData> LoadTempState(const SaveFolder& folder);
    // Both log a failure and carry on.
    static void DeleteFile(const SaveFolder& folder);
    static void DeleteAllHistory(const SaveFolder& folder);
    // Sets HistoryStates::HistoryStateFileExists (false when there is no folder).
    static void CheckFileExists(const SaveFolder& folder);

    static std::string statePath(const SaveFolder& folder);
};

}  // namespace game
