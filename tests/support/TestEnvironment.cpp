// Every test runs without a window or speakers, whoever starts the test binary.
#include <cstdlib>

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

}  // namespace
