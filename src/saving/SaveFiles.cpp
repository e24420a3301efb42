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
    if (folder.storage()) return true;
    platform::Log::error("No save folder is set; " + path + " is not touched");
    return false;
}

}  // namespace

SaveFolder::SaveFolder(const platform::Storage& storage)
    : storage_(&storage), path_(storage.saveFolder().string()) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

SaveFolder SaveFolder::of(const platform::Engine* engine) {
    const platform::Storage* storage = engine ? engine->service<platform::Storage>() : nullptr;
    return storage ? SaveFolder(*storage) : SaveFolder();
}

bool writeRecordFile(const SaveFolder& folder, const std::string& path, const platform::nrbf::Value& root,
                     platform::Durability durability) {
    if (!folderSet(folder, path)) return false;
    platform::nrbf::Writer writer(kSaveLibrary);
    std::vector<std::uint8_t> bytes = writer.write(root);
    if (bytes.empty()) {
        platform::Log::error("Could not encode the record for " + path +
                             "; the file is left as it was: " + writer.error());
        return false;
    }
    return folder.storage()->writeFileSafely(path, bytes, durability);
}

std::string unreadableFate(platform::Unreadable whenUnreadable) {
    return whenUnreadable == platform::Unreadable::Discard
               ? "it is deleted when the next one is saved in its place"
               : "it is kept, and moved aside before anything is saved in its place";
}

void reportUnusable(const SaveFolder& folder, const std::string& path, const std::string& problem,
                    platform::Unreadable whenUnreadable) {
    platform::Log::error(problem + "; " + unreadableFate(whenUnreadable));
    if (folder.storage()) folder.storage()->rememberUnreadable(path, whenUnreadable);
}

FileCheck checkSaveFile(const SaveFolder& folder, const std::string& path,
                        platform::Unreadable whenUnreadable) {
    if (!folderSet(folder, path)) return FileCheck::Unknown;
    std::error_code ec;
    const bool there = std::filesystem::exists(path, ec);
    if (!ec) return there ? FileCheck::Present : FileCheck::Missing;
    reportUnusable(folder, path,
                   "Could not check whether the save file " + path + " is there: " + ec.message(),
                   whenUnreadable);
    return FileCheck::Unknown;
}

std::optional<RecordFile> readRecordFile(const SaveFolder& folder, const std::string& path, bool* missing,
                                         platform::Unreadable whenUnreadable) {
    if (missing) *missing = false;
    const FileCheck there = checkSaveFile(folder, path, whenUnreadable);
    if (there == FileCheck::Unknown) return std::nullopt;
    if (there == FileCheck::Missing) {
        platform::Log::error("Save file not found in " + path);
        if (missing) *missing = true;
        return std::nullopt;
    }
    platform::nrbf::Limits limits;
    std::string why;
    auto bytes = platform::readFileBytes(path, limits.maxBytes, &why);
    if (!bytes) {
        reportUnusable(folder, path, "Could not read the save file: " + why, whenUnreadable);
        return std::nullopt;
    }
    platform::nrbf::Reader reader(limits);
    auto root = reader.read(*bytes);
    if (!root) {
        reportUnusable(folder, path, "The save file " + path + " is damaged: " + reader.error(),
                       whenUnreadable);
        return std::nullopt;
    }
    folder.storage()->forgetUnreadable(path);
    return RecordFile{std::move(*root), reader.budget()};
}

bool deleteSaveFile(const SaveFolder& folder, const std::string& path) {
    if (!folderSet(folder, path)) return false;
    std::string why;
    if (platform::removeFile(path, &why)) {
        folder.storage()->forgetUnreadable(path);
        return true;
    }
    platform::Log::error("Could not delete a save file: " + why);
    return false;
}

}  // namespace game
