#pragma once
// The dressup command line:
//   dressup [--data DIR] [--size WxH] [--scene NAME] [--verbose]     play in a window
//   dressup --headless [--data DIR] [--size WxH] [--scene NAME] [--pictures DIR] --script FILE|-
//                                                                   run a script of player actions
//   dressup --headless [--data DIR] [--size WxH] --monkey N [--seed S] [--trace FILE]
//                                                                   N random player actions, checked
//   dressup inspect FILE | dressup pack IN.json OUT            save-file tools
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Mode { Window, Headless, Inspect, Pack, Help };
    Mode mode = Mode::Window;
    std::optional<std::filesystem::path> dataDir;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --size: the window takes it, not the place the last run left
    std::string script;      // path or "-"
    std::string scene;       // empty: the first scene of the build
    std::optional<std::filesystem::path> picturesDir;  // headless: where the gallery writes
    std::vector<std::string> files;
    bool verbose = false;
    int monkeyActions = 0;  // headless: that many random actions instead of a script
    unsigned long long monkeySeed = 1;
    std::optional<std::filesystem::path> monkeyTrace;
};

// Fills `out` or returns a message saying what is wrong with the command line.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);
const char* usage();

}  // namespace app
