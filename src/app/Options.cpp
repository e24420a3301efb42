/*
 * Turns the argument words into an Options, or into a message for the player when they do not fit.
 * A leading "inspect" or "pack" settles the call at once; otherwise one pass reads the flags into
 * `out`, and the rules between flags are checked after that pass, so flags may come in any order.
 * Numbers refused by the readers arrive as exceptions and leave as returned messages, while an
 * empty optional means success. `out` is filled along the way, so after a refusal it may hold part
 * of the command line.
 */
#include "app/Options.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "app/Numbers.hpp"
#include "app/ScriptLines.hpp"

namespace app {

namespace {

// The size of a window or headless frame: at least a small phone's, at most what a picture holds.
constexpr std::uint64_t kLeastWidth = 90, kLeastHeight = 160, kMostSide = 8192;
// About seven years of a soak at its pace: past any run, well within an int.
constexpr std::uint64_t kMostActions = 100000000;

// WIDTHxHEIGHT, each side read whole: "540x960junk" is refused, not read as 540x960.
void parseSize(const std::string& text, int& w, int& h) {
    // The first x splits the text, in either case. A second one stays in the height and is refused
    // there: "540x960x2" gives the height "960x2", which is not all digits.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        throw std::invalid_argument("--size needs WIDTHxHEIGHT, e.g. 540x960, not '" + excerpt(text) + "'");
    // Both casts fit an int because the sides are capped at 8192. A missing side, as in "x960", is
    // an empty word, which wholeNumber refuses.
    w = static_cast<int>(
        wholeNumber(std::string_view(text).substr(0, x), kLeastWidth, kMostSide, "--size width"));
    h = static_cast<int>(
        wholeNumber(std::string_view(text).substr(x + 1), kLeastHeight, kMostSide, "--size height"));
}

}  // namespace

// A string literal, so the caller never frees it. The text is kept by hand: a flag added to
// parseOptions has to be added here too.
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

std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out) {
    std::size_t i = 0;
    // The tools count only as the first word; after a flag, "inspect" is refused as an unknown
    // argument.
    if (!args.empty() && (args[0] == "inspect" || args[0] == "pack")) {
        out.mode = args[0] == "inspect" ? Options::Mode::Inspect : Options::Mode::Pack;
        out.files.assign(args.begin() + 1, args.end());
        // One file for inspect, two for pack, the JSON first and then the output. Everything after
        // the tool's name counts as a file name, so "pack a.json" is refused with one name where
        // two are expected.
        const std::size_t want = out.mode == Options::Mode::Inspect ? 1 : 2;
        if (out.files.size() != want) return args[0] + ": expected " + std::to_string(want) + " file name(s)";
        return std::nullopt;
    }
    // A number that is refused throws with its message.
    try {
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Takes the word after the flag and moves `i` onto it, so the loop does not read the
            // value as a flag of its own. Null means the flag was the last word. The pointer looks
            // into `args`, so nothing is copied until the option is stored.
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
                // An empty name is the current folder: the lock, the log and the cache would land there.
                if (v->empty())
                    return std::string("--data needs a folder, not an empty name (the current folder)");
                out.dataDir = *v;
            } else if (a == "--script") {
                const std::string* v = value();
                if (!v || v->empty()) return std::string("--script needs a file name or -");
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
                if (!v) return std::string("--monkey needs a number of actions, e.g. 2000");
                // The least count is 1, which keeps 0 free to mean that no --monkey was given; the
                // checks after the loop rely on that.
                out.monkeyActions = static_cast<int>(wholeNumber(*v, 1, kMostActions, "--monkey"));
            } else if (a == "--seed") {
                const std::string* v = value();
                if (!v) return std::string("--seed needs a whole number");
                // Any 64-bit value is a seed, 0 included, so no value is left over to mark a
                // missing --seed; the default of 1 stands in then.
                out.monkeySeed = wholeNumber(*v, 0, std::numeric_limits<std::uint64_t>::max(), "--seed");
            } else if (a == "--trace") {
                const std::string* v = value();
                if (!v || v->empty()) return std::string("--trace needs a file name");
                out.monkeyTrace = *v;
            } else if (a == "--size") {
                const std::string* v = value();
                if (!v) return std::string("--size needs WIDTHxHEIGHT, e.g. 540x960");
                parseSize(*v, out.width, out.height);
                // Reached only when both sides were accepted. It tells a size that was asked for
                // from the same numbers left as defaults.
                out.sizeGiven = true;
            } else {
                return "unknown argument '" + excerpt(a) + "'";
            }
        }
    } catch (const std::invalid_argument& e) {
        // The message already names the flag and the range, so it goes out unchanged, copied
        // because the exception ends with this block.
        return std::string(e.what());
    }
    // Checked before the mode, so a command line with both --monkey and --script gets this message
    // with or without --headless.
    if (out.monkeyActions > 0 && !out.script.empty())
        return std::string("--monkey plays by itself: it takes no --script");
    // With the check above, a headless run has exactly one source of actions: a script or the
    // monkey.
    if (out.mode == Options::Mode::Headless && out.script.empty() && out.monkeyActions == 0)
        return std::string("--headless needs --script FILE|- or --monkey N");
    // Holds for Help as well as Window, since the mode only has to differ from Headless.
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
