#pragma once
// The save folder and the reading and writing of one record file, shared by SaveSystem,
// SaveHistory and PersistentSaveSystem.
//
//   SaveFolder::set(storage.saveFolder());        // once, by whoever starts the game
//   bool ok = writeRecordFile(path, toNrbf(data));
//   std::optional<nrbf::Value> root = readRecordFile(path);   // logs why when nothing comes back
//
// Writes go through writeFileSafely(): a failed write leaves the old file whole and logs why.
// readRecordFile() logs "Save file not found in <path>" for a missing file (and sets *missing),
// and one error line for a file that cannot be read or decoded.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/nrbf/Value.hpp"

namespace game {

struct SaveFolder {
    static void set(std::filesystem::path folder);
    // The folder as text, without a trailing separator, as the file paths are formed from it.
    static const std::string& path();
};

bool writeRecordFile(const std::string& path, const platform::nrbf::Value& root);
std::optional<platform::nrbf::Value> readRecordFile(const std::string& path, bool* missing = nullptr);

// Removes a file; a missing one is no error. False, with the reason logged, on failure.
bool deleteSaveFile(const std::string& path);

}  // namespace game
