// libFuzzer target: any bytes as the preference file. The reader either takes the file, and then
// what it took is saved and read back unchanged, or refuses it, and then the prefs are empty and
// the file was moved aside whole, so nothing the player had is lost. Build and run with fuzz/run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzAssert.hpp"
#include "platform/system/Prefs.hpp"

namespace fs = std::filesystem;

namespace {

// One folder per process, in memory when the system has /dev/shm, so parallel jobs never meet.
const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("dressup-prefs-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = folder() / "prefs.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;

    platform::Prefs prefs(file);
    const fs::path aside = folder() / "prefs.json.unreadable";
    if (fs::exists(aside)) {
        FUZZ_ASSERT(prefs.keys().empty());
        FUZZ_ASSERT(readAll(aside) == input);
        FUZZ_ASSERT(!fs::exists(file));
    } else {
        FUZZ_ASSERT(readAll(file) == input);
        const auto taken = prefs.toJson();
        FUZZ_ASSERT(prefs.save());
        platform::Prefs again(file);
        FUZZ_ASSERT(!fs::exists(aside));
        FUZZ_ASSERT(again.toJson() == taken);
        FUZZ_ASSERT(again.keys() == prefs.keys());
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) fs::remove(entry.path(), ec);
    return 0;
}
