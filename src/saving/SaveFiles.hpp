#pragma once
// The save folder and the reading and writing of one record file, shared by SaveSystem,
// SaveHistory and PersistentSaveSystem.
//
//   SaveFolder folder = SaveFolder::of(engine());   // a behaviour's own game's folder
//   bool ok = writeRecordFile(folder, path, toNrbf(data));
//   std::optional<RecordFile> file = readRecordFile(folder, path);   // logs why when nothing comes back
//   writeRecordFile(folder, path, data);                              // a record straight to its bytes
//   std::optional<PlayerData> look = readRecord<PlayerData>(folder, path, "The save file holds no look");
//
// Each game keeps its files in the save folder of its engine's Storage service, so two games in one
// process never write into each other's folders. A folder made from an engine without storage
// names none: every operation through it logs "No save folder is set" and touches nothing.
//
// Writes go through the storage's writeFileSafely(): a failed write leaves the old file whole and
// logs why. readRecordFile() logs "Save file not found in <path>" for a missing file (and sets
// *missing), and one error line for a file that cannot be read or decoded, or whose presence cannot
// even be checked. Such a file is marked in the storage (rememberUnreadable()), so the next write
// in its place moves it aside as "<name>.unreadable" (or deletes it, for Unreadable::Discard)
// instead of losing it unseen; a good read clears the mark.
#include <optional>
#include <string>

#include "platform/nrbf/Value.hpp"
#include "platform/system/Storage.hpp"
#include "saving/SaveRecords.hpp"

namespace platform {
class Engine;
}  // namespace platform

namespace game {

class SaveFolder {
   public:
    SaveFolder() = default;  // none
    // `storage` must outlive the folder.
    explicit SaveFolder(const platform::Storage& storage);
    // The folder of the engine's Storage service; none for a null engine or one without storage.
    static SaveFolder of(const platform::Engine* engine);

    // The folder as text, without a trailing separator, as the file paths are formed from it;
    // empty when there is none.
    const std::string& path() const { return path_; }
    const platform::Storage* storage() const { return storage_; }

   private:
    const platform::Storage* storage_ = nullptr;
    std::string path_;
};

// Files that only live while the game runs (undo states) are written Replaceable: no flush.
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const platform::nrbf::Value& root,
                     platform::Durability durability = platform::Durability::Flushed);
// A read file's value, and the byte budget its size allows for copying records out of it.
struct RecordFile {
    platform::nrbf::Value root;
    std::size_t budget = 0;
};
std::optional<RecordFile> readRecordFile(
    const SaveFolder& folder, const std::string& path, bool* missing = nullptr,
    platform::Unreadable whenUnreadable = platform::Unreadable::MoveAside);

// The game's stores and loads: a record straight to and from its file's bytes (SaveRecords.hpp),
// through the Value form only where the direct codecs decline, so the files, the error lines and
// what is accepted are those of writeRecordFile(toNrbf(data)) and readRecordFile() with
// playerDataFrom() and the like. A file that reads but holds no such record is reported as
// reportUnusable(folder, path, unusable + ": " + why) reports it.
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const PlayerData& data,
                     platform::Durability durability = platform::Durability::Flushed);
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const HistoryData& data,
                     platform::Durability durability = platform::Durability::Flushed);
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const PersistentData& data,
                     platform::Durability durability = platform::Durability::Flushed);
template <class Record>  // PlayerData, HistoryData or PersistentData
std::optional<Record> readRecord(const SaveFolder& folder, const std::string& path,
                                 const std::string& unusable, bool* missing = nullptr,
                                 platform::Unreadable whenUnreadable = platform::Unreadable::MoveAside);

// For a file that was read but holds the wrong record: logs `problem` as the file's one error line
// and marks it as a failed read does.
void reportUnusable(const SaveFolder& folder, const std::string& path, const std::string& problem,
                    platform::Unreadable whenUnreadable = platform::Unreadable::MoveAside);

// What becomes of an unreadable file, for its error line.
std::string unreadableFate(platform::Unreadable whenUnreadable);

enum class FileCheck { Missing, Present, Unknown };
// Whether a save file is there. Unknown (no folder, or the test itself failed, as with EACCES) is
// logged with its reason; a failed test also marks the file, since it may be a good one.
FileCheck checkSaveFile(const SaveFolder& folder, const std::string& path,
                        platform::Unreadable whenUnreadable = platform::Unreadable::MoveAside);

// Removes a file; a missing one is no error. False, with the reason logged, on failure.
bool deleteSaveFile(const SaveFolder& folder, const std::string& path);

}  // namespace game
