#pragma once
// The lines a start that cannot go on ends with, and what the player can do about each: the data
// folder that cannot be made, written or locked, the window system that does not start, the
// content that is not where the game looks. The wording lives here; main.cpp and Window.cpp only
// pass on what failed.
//
//   std::cerr << "dressup: " << dataFolderProblem(dir, EACCES, DataFolderStep::Lock, origin) << "\n";
//   // dressup: cannot use the data folder "/d": Permission denied; make "/d" writable
//   //   (chmod u+w "/d"), or start with --data and another folder
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

enum class DataFolderStep { Create, Lock };
// Where the data folder's path came from, which decides how to choose another.
enum class DataFolderOrigin { Default, CommandLine };

// One line for a data folder the game cannot use: err is the OS error of making it (Create) or of
// making and locking its ".lock" (Lock; EWOULDBLOCK when another game holds it).
std::string dataFolderProblem(const std::filesystem::path& dir, int err, DataFolderStep step,
                              DataFolderOrigin origin);

// Reads one environment variable; null when it is unset.
using EnvLookup = std::function<const char*(const char*)>;

// What to do when SDL's video could not start: `drivers` are the video drivers this SDL has.
// "" when there is nothing to suggest.
std::string windowSystemFix(const EnvLookup& env, const std::vector<std::string>& drivers);

// "; <what to do>" for a start that failed on the content in `contentDir`, when the content is not
// there at all; "" when it is there (then the line before said what in it is wrong).
std::string missingContentFix(const std::filesystem::path& contentDir);

}  // namespace app
