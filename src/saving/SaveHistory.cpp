#include "saving/SaveHistory.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"
#include "saving/HistoryStates.hpp"
#include "saving/SaveFiles.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

namespace {
std::string fileName() { return std::to_string(HistoryStates::HistoryStateVersion) + "history.temp"; }

// The colour numbers a state's record leaves out, by the registry's names, and her hair colour
// again: the record holds it as it was when the state was recorded, not as it is when she leaves it.
constexpr std::pair<const char*, int ActiveItems::*> kColours[] = {
    {"SelectedColour", &ActiveItems::SelectedColour},
    {"SecondSelectedColour", &ActiveItems::SecondSelectedColour},
    {"SelectedEyeColour", &ActiveItems::SelectedEyeColour},
    {"SelectedSkinColour", &ActiveItems::SelectedSkinColour},
    {"SelectedShirtColour", &ActiveItems::SelectedShirtColour},
    {"SelectedJacketColour", &ActiveItems::SelectedJacketColour},
    {"SelectedDressColour", &ActiveItems::SelectedDressColour},
    {"SelectedBottomColour", &ActiveItems::SelectedBottomColour},
};
constexpr std::size_t kMaxColoursBytes = 4096;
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

void SaveHistory::DeleteFile(const SaveFolder& folder) {
    deleteSaveFile(folder, statePath(folder));
    DeleteColours(folder);
}

std::string SaveHistory::coloursPath(const SaveFolder& folder) {
    return folder.path() + "/" + std::to_string(HistoryStates::HistoryStateVersion) + "history.colours";
}

bool SaveHistory::SaveColours(const SaveFolder& folder, const ActiveItems& registry) {
    if (!folder.storage()) return false;
    nlohmann::json colours = nlohmann::json::object();
    for (const auto& [name, field] : kColours) colours[name] = registry.*field;
    const std::string text = colours.dump();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Lives only while the game runs, as the state beside it.
    return folder.storage()->writeFileSafely(coloursPath(folder), std::span(bytes, text.size()),
                                             platform::Durability::Replaceable);
}

bool SaveHistory::LoadColours(const SaveFolder& folder, ActiveItems& registry) {
    if (!folder.storage()) return false;
    const std::string path = coloursPath(folder);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::string why;
    const auto bytes = platform::readFileBytes(path, kMaxColoursBytes, &why);
    const auto colours =
        bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
    bool whole = colours.is_object();
    for (const auto& [name, field] : kColours) {
        const auto at = whole ? colours.find(name) : colours.end();
        whole = whole && at != colours.end() && at->is_number_integer();
    }
    if (!whole) {
        platform::Log::error("The colours beside undo state " +
                             std::to_string(HistoryStates::HistoryStateVersion) + " do not read" +
                             (why.empty() ? std::string() : ": " + why) + "; her colours stay as they are");
        return false;
    }
    for (const auto& [name, field] : kColours) registry.*field = colours[name].get<int>();
    return true;
}

bool SaveHistory::HasColours(const SaveFolder& folder) {
    std::error_code ec;
    return folder.storage() && std::filesystem::exists(coloursPath(folder), ec);
}

void SaveHistory::DeleteColours(const SaveFolder& folder) {
    if (!folder.storage()) return;
    std::string why;
    if (!platform::removeFile(coloursPath(folder), &why))
        platform::Log::error("Could not delete the colours of an undo state: " + why);
}

void SaveHistory::DeleteAllHistory(const SaveFolder& folder) {
    std::string path = statePath(folder);
    if (folder.storage() && checkSaveFile(folder, path, platform::Unreadable::Discard) != FileCheck::Missing)
        deleteSaveFile(folder, path);
    DeleteColours(folder);
}

void SaveHistory::CheckFileExists(const SaveFolder& folder) {
    HistoryStates::HistoryStateFileExists =
        folder.storage() &&
        checkSaveFile(folder, statePath(folder), platform::Unreadable::Discard) == FileCheck::Present;
}

}  // namespace game
