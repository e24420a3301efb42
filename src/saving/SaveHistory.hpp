#pragma once
// SaveHistory: the file of one undo state, "<save folder>/<s>history.temp", numbered by
// HistoryStates::HistoryStateVersion at the moment of the call.
#include <optional>
#include <string>

#include "saving/SaveRecords.hpp"

namespace game {

class HistoryStates;

class SaveHistory {
   public:
    // False when the file could not be written; the old file is then kept whole.
    static bool SaveTempState(const HistoryStates& states);
    static std::optional<HistoryData> LoadTempState();
    // Both log a failure and carry on.
    static void DeleteFile();
    static void DeleteAllHistory();
    // Sets HistoryStates::HistoryStateFileExists.
    static void CheckFileExists();

    static std::string statePath();
};

}  // namespace game
