/*
 * Turns the command line into an Options value, or into a one-line message saying what is wrong
 * with it. The two file commands are settled first and return early. Otherwise one loop reads the
 * arguments from left to right, and the rules on which options go together are checked once it
 * ends. The small parsers above it use sscanf's count of conversions to tell a good number from a
 * bad one.
 */
#include "app/Options.hpp"

#include <cstdio>

namespace app {

namespace {

// Writes w and h only once both numbers have passed, so a refused size leaves them as they were.
bool parseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    // "540x960" fills all three: 540, 'x', 960. %c does not skip blanks, so "540 x960" puts a
    // space in x and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 90 || b < 160 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

bool parseCount(const std::string& text, int& n) {
    char extra = 0;
    // The extra %c catches trailing text: "2000" makes one conversion and passes, "2000k" makes
    // two and fails, and an empty string makes none. n may have been written even when the answer
    // is false.
    return std::sscanf(text.c_str(), "%d%c", &n, &extra) == 1;
}

bool parseSeed(const std::string& text, unsigned long long& seed) {
    char extra = 0;
    // %llu would take "-1" and wrap it round to a huge number, so a leading minus is refused
    // before the scan.
    return !text.empty() && text[0] != '-' && std::sscanf(text.c_str(), "%llu%c", &seed, &extra) == 1;
}

}  // namespace

const char* usage() {
    return "usage:\n"
           "  dressup [--data DIR] [--size WxH] [--scene NAME] [--verbose]  play in a window\n"
           "  dressup --headless [--data DIR] [--size WxH] [--scene NAME] [--pictures DIR]\n"
           "          --script FILE|-                                   run a script without a window\n"
           "  dressup --headless [--data DIR] [--size WxH] --monkey N [--seed S] [--trace FILE]\n"
           "                                                  N random player actions, every rule checked\n"
           "  dressup inspect FILE                                      print a save file as JSON\n"
           "  dressup pack IN.json OUT                                  write a save file from JSON\n";
}

// Null means the arguments are good. On a message, out may already hold the options read before
// the bad one, so it should not be used.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out) {
    std::size_t i = 0;
    // These words count only as the first argument; all that follows is taken as file names, never
    // as options. "pack a.json" has one name where two are wanted and gives "pack: expected 2 file
    // name(s)".
    if (!args.empty() && (args[0] == "inspect" || args[0] == "pack")) {
        out.mode = args[0] == "inspect" ? Options::Mode::Inspect : Options::Mode::Pack;
        out.files.assign(args.begin() + 1, args.end());
        const std::size_t want = out.mode == Options::Mode::Inspect ? 1 : 2;
        if (out.files.size() != want) return args[0] + ": expected " + std::to_string(want) + " file name(s)";
        return std::nullopt;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option; null when there is none. It is taken as it stands, dashes and all, which lets
        // "--script -" through.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        if (a == "--headless")
            out.mode = Options::Mode::Headless;
        else if (a == "--verbose")
            out.verbose = true;
        else if (a == "--help" || a == "-h")
            out.mode = Options::Mode::Help;
        else if (a == "--data") {
            const std::string* v = value();
            if (!v) return std::string("--data needs a folder");
            out.dataDir = *v;
        } else if (a == "--script") {
            const std::string* v = value();
            if (!v) return std::string("--script needs a file name or -");
            out.script = *v;
        } else if (a == "--scene") {
            const std::string* v = value();
            if (!v || v->empty()) return std::string("--scene needs a scene name");
            out.scene = *v;
        } else if (a == "--pictures") {
            const std::string* v = value();
            if (!v || v->empty()) return std::string("--pictures needs a folder");
            out.picturesDir = *v;
        } else if (a == "--monkey") {
            const std::string* v = value();
            // Counts below 1 are refused, so the checks after the loop can take a value above 0 to
            // mean that --monkey was given.
            if (!v || !parseCount(*v, out.monkeyActions) || out.monkeyActions < 1)
                return std::string("--monkey needs a number of actions, e.g. 2000");
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v || !parseSeed(*v, out.monkeySeed)) return std::string("--seed needs a whole number");
        } else if (a == "--trace") {
            const std::string* v = value();
            if (!v || v->empty()) return std::string("--trace needs a file name");
            out.monkeyTrace = *v;
        } else if (a == "--size") {
            const std::string* v = value();
            if (!v || !parseSize(*v, out.width, out.height))
                return std::string("--size needs WIDTHxHEIGHT, e.g. 540x960");
            // Tells a size asked for from one left at its starting value, even when the two are
            // equal.
            out.sizeGiven = true;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    // These checks wait for the whole line to be read, because options may come in any order:
    // "--script FILE --headless" is as good as the other way round.
    if (out.monkeyActions > 0 && !out.script.empty())
        return std::string("--monkey plays by itself: it takes no --script");
    if (out.mode == Options::Mode::Headless && out.script.empty() && out.monkeyActions == 0)
        return std::string("--headless needs --script FILE|- or --monkey N");
    if (out.mode != Options::Mode::Headless && out.monkeyActions > 0)
        return std::string("--monkey needs --headless");
    if (out.mode != Options::Mode::Headless && !out.script.empty())
        return std::string("--script needs --headless");
    // In a window the pictures go where the desktop keeps them.
    if (out.mode != Options::Mode::Headless && out.picturesDir)
        return std::string("--pictures needs --headless");
    return std::nullopt;
}

}  // namespace app
