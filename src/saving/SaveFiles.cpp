/*
 * Reads, writes, checks and deletes record files by path, each through a SaveFolder. Writing
 * encodes a record with the direct codec, falls back on the general writer when that gives no
 * bytes, and hands the result to the storage. Reading checks that the file is there, loads it,
 * tries the direct codec and then the general reader. The storage keeps the unreadable marks:
 * reportUnusable() sets one, and a good read or a delete clears it.
 */
#include "saving/SaveFiles.hpp"

#include <filesystem>
#include <system_error>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "platform/system/Storage.hpp"
#include "saving/RecordFormat.hpp"

namespace game {

namespace {

// Without a folder the paths would point at the root of the file system.
bool folderSet(const SaveFolder& folder, const std::string& path) {
    // The storage pointer decides, not the path text. Callers return on false, so their later
    // folder.storage() calls need no null check.
    if (folder.storage()) return true;
    platform::Log::error("No save folder is set; " + path + " is not touched");
    return false;
}

}  // namespace

// Trailing slashes go because a file path is formed by adding "/" and a name: "/data/saves//"
// becomes "/data/saves". The size test keeps a bare "/" from turning into an empty path.
SaveFolder::SaveFolder(const platform::Storage& storage)
    : storage_(&storage), path_(storage.saveFolder().string()) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

SaveFolder SaveFolder::of(const platform::Engine* engine) {
    const platform::Storage* storage = engine ? engine->service<platform::Storage>() : nullptr;
    return storage ? SaveFolder(*storage) : SaveFolder();
}

namespace {

// The general writer's bytes, or nothing with the reason logged.
std::vector<std::uint8_t> generalBytes(const std::string& path, const platform::nrbf::Value& root) {
    platform::nrbf::Writer writer(kSaveLibrary);
    std::vector<std::uint8_t> bytes = writer.write(root);
    // An empty vector stands for failure, and callers test for it before they touch the file.
    if (bytes.empty())
        platform::Log::error("Could not encode the record for " + path +
                             "; the file is left as it was: " + writer.error());
    return bytes;
}

template <class Record>
bool writeRecord(const SaveFolder& folder, const std::string& path, const Record& data,
                 platform::Durability durability) {
    if (!folderSet(folder, path)) return false;
    std::vector<std::uint8_t> bytes = recordBytes(data, kSaveLibrary);
    // Declined: the general writer says why (or writes it after all).
    if (bytes.empty()) bytes = generalBytes(path, toNrbf(data));
    // The left side stops the call when both encoders gave nothing, so the storage is never handed
    // zero bytes to put over a good file.
    return !bytes.empty() && folder.storage()->writeFileSafely(path, bytes, durability);
}

// A record file's bytes, or nothing with the reason logged and the file marked.
std::optional<std::vector<std::uint8_t>> fileBytes(const SaveFolder& folder, const std::string& path,
                                                   bool* missing, platform::Unreadable whenUnreadable) {
    // Cleared first, so it ends true for one outcome only: the check worked and found no file. An
    // Unknown check or a failed read leaves it false.
    if (missing) *missing = false;
    const FileCheck there = checkSaveFile(folder, path, whenUnreadable);
    if (there == FileCheck::Unknown) return std::nullopt;
    if (there == FileCheck::Missing) {
        platform::Log::error("Save file not found in " + path);
        if (missing) *missing = true;
        return std::nullopt;
    }
    std::string why;
    auto bytes = platform::readFileBytes(path, platform::nrbf::Limits().maxBytes, &why);
    if (!bytes) reportUnusable(folder, path, "Could not read the save file: " + why, whenUnreadable);
    return bytes;
}

// The general reader's value, or nothing with the reason logged and the file marked.
std::optional<RecordFile> generalValue(const SaveFolder& folder, const std::string& path,
                                       const std::vector<std::uint8_t>& bytes,
                                       platform::Unreadable whenUnreadable) {
    platform::nrbf::Reader reader;
    auto root = reader.read(bytes);
    if (!root) {
        reportUnusable(folder, path, "The save file " + path + " is damaged: " + reader.error(),
                       whenUnreadable);
        return std::nullopt;
    }
    // The mark goes as soon as the bytes decode; readRecord() sets it again when the value turns
    // out not to hold the wanted record.
    folder.storage()->forgetUnreadable(path);
    // The budget comes from the reader that decoded this file and travels with the value, because
    // fromValue() passes it on when the record is copied out.
    return RecordFile{std::move(*root), reader.budget()};
}

// The unnamed pointer is a tag: its type picks the overload and its value, null in readRecord(),
// is not used. C++ cannot overload on the return type alone.
std::optional<PlayerData> direct(const std::vector<std::uint8_t>& bytes, const PlayerData*) {
    return playerDataFromBytes(bytes);
}
std::optional<HistoryData> direct(const std::vector<std::uint8_t>& bytes, const HistoryData*) {
    return historyDataFromBytes(bytes);
}
std::optional<PersistentData> direct(const std::vector<std::uint8_t>& bytes, const PersistentData*) {
    return persistentDataFromBytes(bytes);
}
std::optional<PlayerData> fromValue(const RecordFile& f, std::string* why, const PlayerData*) {
    return playerDataFrom(f.root, why, f.budget);
}
std::optional<HistoryData> fromValue(const RecordFile& f, std::string* why, const HistoryData*) {
    return historyDataFrom(f.root, why, f.budget);
}
std::optional<PersistentData> fromValue(const RecordFile& f, std::string* why, const PersistentData*) {
    return persistentDataFrom(f.root, why, f.budget);
}

}  // namespace

bool writeRecordFile(const SaveFolder& folder, const std::string& path, const platform::nrbf::Value& root,
                     platform::Durability durability) {
    if (!folderSet(folder, path)) return false;
    std::vector<std::uint8_t> bytes = generalBytes(path, root);
    return !bytes.empty() && folder.storage()->writeFileSafely(path, bytes, durability);
}
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const PlayerData& data,
                     platform::Durability durability) {
    return writeRecord(folder, path, data, durability);
}
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const HistoryData& data,
                     platform::Durability durability) {
    return writeRecord(folder, path, data, durability);
}
bool writeRecordFile(const SaveFolder& folder, const std::string& path, const PersistentData& data,
                     platform::Durability durability) {
    return writeRecord(folder, path, data, durability);
}

// Both attempts work on the same bytes, so the file is loaded once. Each failure is logged by the
// step that finds it, and the caller just gets nothing back.
template <class Record>
std::optional<Record> readRecord(const SaveFolder& folder, const std::string& path,
                                 const std::string& unusable, bool* missing,
                                 platform::Unreadable whenUnreadable) {
    auto bytes = fileBytes(folder, path, missing, whenUnreadable);
    if (!bytes) return std::nullopt;
    const Record* kind = nullptr;
    if (auto data = direct(*bytes, kind)) {
        // The direct path bypasses generalValue(), so it must clear an earlier mark itself;
        // otherwise the next save would set a readable file aside.
        folder.storage()->forgetUnreadable(path);
        return data;
    }
    // Declined: the general path decides, and says why it refuses.
    auto file = generalValue(folder, path, *bytes, whenUnreadable);
    if (!file) return std::nullopt;
    std::string why;
    auto data = fromValue(*file, &why, kind);
    if (!data) reportUnusable(folder, path, unusable + ": " + why, whenUnreadable);
    return data;
}
// The template's body is in this source file, so other files can link only to the types
// instantiated here. A further record type needs a line here and its own direct() and fromValue()
// overloads.
template std::optional<PlayerData> readRecord(const SaveFolder&, const std::string&, const std::string&,
                                              bool*, platform::Unreadable);
template std::optional<HistoryData> readRecord(const SaveFolder&, const std::string&, const std::string&,
                                               bool*, platform::Unreadable);
template std::optional<PersistentData> readRecord(const SaveFolder&, const std::string&, const std::string&,
                                                  bool*, platform::Unreadable);

std::string unreadableFate(platform::Unreadable whenUnreadable) {
    return whenUnreadable == platform::Unreadable::Discard
               ? "it is deleted when the next one is saved in its place"
               : "it is kept, and moved aside before anything is saved in its place";
}

void reportUnusable(const SaveFolder& folder, const std::string& path, const std::string& problem,
                    platform::Unreadable whenUnreadable) {
    platform::Log::error(problem + "; " + unreadableFate(whenUnreadable));
    // Without a storage the error is still logged, but there is nowhere to keep a mark.
    if (folder.storage()) folder.storage()->rememberUnreadable(path, whenUnreadable);
}

FileCheck checkSaveFile(const SaveFolder& folder, const std::string& path,
                        platform::Unreadable whenUnreadable) {
    if (!folderSet(folder, path)) return FileCheck::Unknown;
    // With an error_code, exists() reports a failure instead of throwing. A missing file is no
    // error to it, so ec stays clear; a failed test also returns false, which is why ec is looked
    // at before the result.
    std::error_code ec;
    const bool there = std::filesystem::exists(path, ec);
    if (!ec) return there ? FileCheck::Present : FileCheck::Missing;
    reportUnusable(folder, path,
                   "Could not check whether the save file " + path + " is there: " + ec.message(),
                   whenUnreadable);
    return FileCheck::Unknown;
}

// Stops at the decoded value: the caller judges which record it holds and can report a wrong one
// with reportUnusable().
std::optional<RecordFile> readRecordFile(const SaveFolder& folder, const std::string& path, bool* missing,
                                         platform::Unreadable whenUnreadable) {
    auto bytes = fileBytes(folder, path, missing, whenUnreadable);
    if (!bytes) return std::nullopt;
    return generalValue(folder, path, *bytes, whenUnreadable);
}

bool deleteSaveFile(const SaveFolder& folder, const std::string& path) {
    if (!folderSet(folder, path)) return false;
    std::string why;
    if (platform::removeFile(path, &why)) {
        // Forgotten only once the removal worked, since the mark spoke of the file now gone; a
        // failed removal leaves the mark as it was.
        folder.storage()->forgetUnreadable(path);
        return true;
    }
    platform::Log::error("Could not delete a save file: " + why);
    return false;
}

}  // namespace game
