#pragma once
// What a player can do about a file operation the OS refused. Every log line of the system layer
// that reports such a refusal ends with one of these, so the wording lives here and nowhere else.
//
//   Log::error("storage: could not write " + quoted + ": writing the temporary file failed: " +
//              describeWriteError(err, target));
//   // ...: No space left on device; the disk that holds "/d/files" is full: free some space on it
//   //   (df -h "/d/files" shows how much is left)
//
// A fix is given only where one exists; errors with nothing to do about them (an interrupted call,
// a bug of ours) get the OS's own words alone. The fixes name no command-line option: this layer
// knows nothing of how the game was started.
#include <filesystem>
#include <string>

namespace platform {

// The OS's words for err ("Permission denied").
std::string osErrorText(int err);

enum class Written { File, Folder };

// The fix for err met while writing `target` (a file, or a folder being made), or "" when there is
// none. It looks at the disk to name the folder that refused (the nearest one above the target
// that exists) or what stands in the way.
std::string writeErrorFix(int err, const std::filesystem::path& target, Written what = Written::File);

// "<the OS's words>" followed by "; <the fix>" when there is one.
std::string describeWriteError(int err, const std::filesystem::path& target, Written what = Written::File);

// The nearest of path and the folders above it that exists ("." for a relative path none of
// whose parts exist).
std::filesystem::path nearestExisting(const std::filesystem::path& path);

}  // namespace platform
