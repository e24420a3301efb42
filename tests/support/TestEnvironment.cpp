// Every test runs without a window or speakers, whoever starts the test binary.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "saving/SaveFiles.hpp"

// fontconfig keeps its caches for the life of the process; LeakSanitizer would report them at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libharfbuzz\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {
const bool kHeadless = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
}();

// The save files of every test go to one folder of this run, removed at exit; tests that look at
// the files set their own folder.
struct RunSaveFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dressup-tests-" + std::to_string(::getpid()));
    RunSaveFolder() {
        std::filesystem::create_directories(dir / "files");
        game::SaveFolder::set(dir / "files");
    }
    ~RunSaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
const RunSaveFolder kRunSaveFolder;

}  // namespace
