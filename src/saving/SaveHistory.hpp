#pragma once
// SaveHistory: the file of one undo state, "<save folder>/<s>history.temp", numbered by
// HistoryStates::HistoryStateVersion at the moment of the call, in the folder given; and beside it
// "<s>history.colours", her colours as she last had them at that look, for the states on either
// side of a reset or a slot load: the record, which other writers share, has no room for the
// second hair colour, eyes, skin and clothes, and holds the hair colour of when it was recorded.
#include <optional>
#include <string>

#include "saving/SaveFiles.hpp"
#include "saving/SaveRecords.hpp"

namespace game {

class ActiveItems;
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

    // The registry's colour numbers into the colours file of the state; false when not written.
    static bool SaveColours(const SaveFolder& folder, const ActiveItems& registry);
    // Sets the registry's colour numbers from the state's colours file; false, and nothing set,
    // when the state has none or it does not read.
    static bool LoadColours(const SaveFolder& folder, ActiveItems& registry);
    static void DeleteColours(const SaveFolder& folder);
    static bool HasColours(const SaveFolder& folder);
    static std::string coloursPath(const SaveFolder& folder);
};

}  // namespace game
