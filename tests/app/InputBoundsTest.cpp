// What the command line and scripts take: every number whole and within its range, every line and
// typed text within its bound, and a refusal that says what was wrong and what is taken, in a
// message short whatever the input's size.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "app/Numbers.hpp"
#include "app/Options.hpp"
#include "app/ScriptLines.hpp"
#include "app/ScriptRunner.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using testsupport::runScript;
using testsupport::ScriptResult;

// Runs each argument list through the parser alone, with no game started. A refusal must match its
// message word for word; an accepted list must yield the expected numbers, with defaults for those
// not given.
TEST(InputBounds, EveryNumberOfTheCommandLineIsTakenWholeAndInRangeOrRefusedSayingWhatItTakes) {
    // The initial values are the defaults expected of the parser, so a case names only what it
    // changes. The fields are filled by position: a size case has to spell out 0 actions and seed
    // 1 before its width and height.
    struct Case {
        std::vector<std::string> args;
        std::string problem;  // empty when accepted
        int actions = 0;
        unsigned long long seed = 1;
        int width = 540, height = 960;
    };
    // Builds a command line that is complete apart from the option under test: headless with a
    // script from standard input, or without the script for the cases that run the monkey.
    auto with = [&](std::vector<std::string> more, bool script = true) {
        std::vector<std::string> args{"--headless"};
        if (script) args.insert(args.end(), {"--script", "-"});
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Several values are chosen to look valid once cut to fewer bits: 4294967297 is 2^32 + 1 and
    // would become 1, 4294967836 is 2^32 + 540 and would become a width of 540, and
    // 18446744073709551617 is 2^64 + 1 and would become seed 1. The size is split at the first x,
    // so "540x960x2" gives the height "960x2", which is refused as a whole. Without any x there is
    // no width to name, and the message shows the form instead.
    const Case cases[] = {
        {with({"--monkey", "2000"}, false), "", 2000},
        {with({"--monkey", "100000000"}, false), "", 100000000},
        {with({"--monkey", "4294967297"}, false),
         "--monkey: 4294967297 is not a whole number from 1 to 100000000"},
        {with({"--monkey", "0"}, false), "--monkey: 0 is not a whole number from 1 to 100000000"},
        {with({"--monkey", "-5"}, false), "--monkey: -5 is not a whole number from 1 to 100000000"},
        {with({"--monkey", "12abc"}, false), "--monkey: 12abc is not a whole number from 1 to 100000000"},
        {with({"--monkey", "+3"}, false), "--monkey: +3 is not a whole number from 1 to 100000000"},
        {with({"--monkey", ""}, false), "--monkey: \"\" is not a whole number from 1 to 100000000"},
        {with({"--monkey", "5", "--seed", "18446744073709551615"}, false), "", 5, 18446744073709551615ull},
        {with({"--monkey", "5", "--seed", "0"}, false), "", 5, 0},
        {with({"--monkey", "5", "--seed", "18446744073709551617"}, false),
         "--seed: 18446744073709551617 is not a whole number from 0 to 18446744073709551615"},
        {with({"--monkey", "5", "--seed", "-1"}, false),
         "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        {with({"--monkey", "5", "--seed", " 7"}, false),
         "--seed:  7 is not a whole number from 0 to 18446744073709551615"},
        {with({"--size", "1080x1920"}), "", 0, 1, 1080, 1920},
        {with({"--size", "90X160"}), "", 0, 1, 90, 160},
        {with({"--size", "4294967836x960"}),
         "--size width: 4294967836 is not a whole number from 90 to 8192"},
        {with({"--size", "540x960junk"}), "--size height: 960junk is not a whole number from 160 to 8192"},
        {with({"--size", "540x8193"}), "--size height: 8193 is not a whole number from 160 to 8192"},
        {with({"--size", "89x960"}), "--size width: 89 is not a whole number from 90 to 8192"},
        {with({"--size", "-540x960"}), "--size width: -540 is not a whole number from 90 to 8192"},
        {with({"--size", "540x960x2"}), "--size height: 960x2 is not a whole number from 160 to 8192"},
        {with({"--size", "540*960"}), "--size needs WIDTHxHEIGHT, e.g. 540x960, not '540*960'"},
        {with({"--size", std::string(5000, '9')}),
         "--size needs WIDTHxHEIGHT, e.g. 540x960, not '" + std::string(60, '9') + "... (5000 bytes)'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        // New options for each case, so that a number accepted earlier cannot stand in for a
        // default.
        app::Options o;
        const auto problem = app::parseOptions(c.args, o);
        EXPECT_EQ(problem.value_or(""), c.problem);
        // The values are compared only for accepted lines; what a refused line leaves in the
        // options is not part of the check.
        if (!c.problem.empty()) continue;
        EXPECT_EQ(o.monkeyActions, c.actions);
        EXPECT_EQ(o.monkeySeed, c.seed);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
    }
}

TEST(InputBounds, AnEmptyFolderOrFileNameIsRefusedNotTakenAsTheCurrentFolder) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    const Case cases[] = {
        {{"--data", ""}, "--data needs a folder, not an empty name (the current folder)"},
        {{"--headless", "--data", "", "--script", "-"},
         "--data needs a folder, not an empty name (the current folder)"},
        {{"--headless", "--script", ""}, "--script needs a file name or -"},
    };
    for (const Case& c : cases) {
        app::Options o;
        EXPECT_EQ(app::parseOptions(c.args, o).value_or(""), c.problem);
        // A refused empty name must not leave a folder set, since a caller could not tell that
        // from one the player chose.
        EXPECT_FALSE(o.dataDir) << c.problem;
    }
}

// Each number a script command takes, through one game: a refused line runs no frame, a taken one
// runs the frames it asks for.
TEST(InputBounds, EveryNumberOfAScriptIsTakenWholeAndInRangeOrRefusedSayingWhatItTakes) {
    testsupport::TempDir dir;
    // One game serves all the cases, so frames are measured as a difference around each line and
    // never as a total.
    app::GameHost host(testsupport::stageConfig(dir / "data"));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    app::ScriptRunner runner(host, out, err);
    runner.step("frames 2");
    struct Case {
        std::string line;
        std::string message;  // empty when taken
        std::uint64_t frames = 0;
    };
    // The ranges agree with each other: half a second runs 30 frames, so the 3600 seconds a wait
    // may last are the 216000 frames allowed to the frames command. 4294967296 is 2^32, which
    // would pass as 0 if cut to 32 bits. "nan" needs a refusal of its own because it compares
    // false with both bounds, "0x10" is 16 to the standard C parser and within range, and "1e400"
    // is too large for a double. The swipe to -100000 shows that the bound itself is taken.
    const Case cases[] = {
        {"frames 3", "", 3},
        {"frames 0", "", 0},
        {"frames 4294967296", "N: 4294967296 is not a whole number from 0 to 216000"},
        {"frames 216001", "N: 216001 is not a whole number from 0 to 216000"},
        {"frames 2.5", "N: 2.5 is not a whole number from 0 to 216000"},
        {"frames -1", "N: -1 is not a whole number from 0 to 216000"},
        {"frames 1e3", "N: 1e3 is not a whole number from 0 to 216000"},
        {"wait 0.5", "", 30},
        {"wait 0", "", 0},
        {"wait 1e10", "SECONDS: 1e10 is not a number from 0 to 3600"},
        {"wait 3600.5", "SECONDS: 3600.5 is not a number from 0 to 3600"},
        {"wait -0.1", "SECONDS: -0.1 is not a number from 0 to 3600"},
        {"wait nan", "SECONDS: nan is not a number from 0 to 3600"},
        {"wait inf", "SECONDS: inf is not a number from 0 to 3600"},
        {"wait 0.5s", "SECONDS: 0.5s is not a number from 0 to 3600"},
        {"tapat 5 5", "", 2},
        {"tapat 5 1e30", "Y: 1e30 is not a number from -100000 to 100000"},
        {"tapat 5e5 5", "X: 5e5 is not a number from -100000 to 100000"},
        {"tapat 0x10 5", "X: 0x10 is not a number from -100000 to 100000"},
        {"swipe -20 500 -100000 500", "", 14},
        {"swipe 400 834 100 100001", "Y2: 100001 is not a number from -100000 to 100000"},
        {"swipe 400 834 infinity 834", "X2: infinity is not a number from -100000 to 100000"},
        {"swipe 1e400 834 100 834", "X1: 1e400 is not a number from -100000 to 100000"},
        {"drag BaseBody 270 600", "", 14},
        {"drag BaseBody 270 -1e9", "Y: -1e9 is not a number from -100000 to 100000"},
        {"drag BaseBody " + std::string(300, '7') + " 600",
         "X: " + std::string(60, '7') + "... (300 bytes) is not a number from -100000 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::uint64_t before = host.engine().frameCount();
        std::string message;
        // step() reports a refusal by throwing, so it is caught here and the same runner goes on
        // to the next case.
        try {
            runner.step(c.line);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message);
        // A refused line must run no frames even when only its last number is bad, as in the swipe
        // to 100001, so all the numbers have to be checked before the gesture begins.
        EXPECT_EQ(host.engine().frameCount() - before, c.frames);
    }
}

namespace {

// Zero bytes and never a newline, as /dev/zero gives, up to `size` (an unbounded reader would take
// them all).
class Zeros : public std::streambuf {
   public:
    explicit Zeros(std::size_t size) : left_(size) {}

   protected:
    // Hands out the next chunk, at most 65536 bytes, and returns its first character. That is a
    // zero byte, which differs from end of file, so reading goes on until left_ runs out.
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, sizeof chunk_);
        left_ -= n;
        setg(chunk_, chunk_, chunk_ + n);
        return 0;
    }

   private:
    // Zeroed once and never written to, so the same chunk serves every refill.
    char chunk_[65536] = {};
    std::size_t left_;
};

}  // namespace

// Each limit is tried at its last accepted size and one byte above it. A refusal stops the run
// with status 1 and names the script line.
TEST(InputBounds, ALineOrATextOverItsBoundStopsTheRunWithItsNumberAndAShortExcerpt) {
    const std::size_t limit = app::kMaxLineBytes;
    struct Case {
        const char* what;
        std::string script;
        int status;
        // Searched for anywhere in the error output, so a case can pin just the part it is about,
        // such as the echoed line.
        std::string message;  // empty when the run succeeds
    };
    // The first comment is "#" and limit - 1 letters, exactly the limit, so the carriage return
    // before the newline must not count against it. Excerpts in messages keep 60 bytes, here "#"
    // and 59 letters. The echoed bad line keeps 200: the 8 bytes of "tapat 1 " and 192 digits, out
    // of 100008 in all.
    const Case cases[] = {
        {"a comment of the most a line may have", "#" + std::string(limit - 1, 'x') + "\r\nframes 1\n", 0,
         ""},
        {"a comment a byte longer", "frames 1\n#" + std::string(limit, 'x') + "\nframes 1\n", 1,
         "test.script:2: the line is longer than 1048576 bytes, the most a line may have; it begins: #" +
             std::string(59, 'x') + "...\n"},
        {"an unknown command of 100,000 bytes", std::string(100000, 'd') + "\n", 1,
         "test.script:1: unknown command '" + std::string(60, 'd') + "... (100000 bytes)'"},
        {"the bad line it prints, cut", "tapat 1 " + std::string(100000, '2') + "\n", 1,
         "\n  in: tapat 1 " + std::string(192, '2') + "... (100008 bytes)\n"},
        {"a typed text of the most it may have", "type " + std::string(4096, 't') + "\n", 0, ""},
        {"a typed text a byte longer", "type " + std::string(4097, 't') + "\n", 1,
         "test.script:1: type: the text is 4097 bytes; at most 4096 go in one line"},
        {"a composed text a byte longer", "compose " + std::string(4097, 'c') + "\n", 1,
         "test.script:1: compose: the text is 4097 bytes; at most 4096 go in one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const ScriptResult run = runScript(c.script, dir.path());
        // The error text is cut here too, so that a failure of the shortening does not flood the
        // test log.
        EXPECT_EQ(run.status, c.status) << app::excerpt(run.err, 400);
        if (!c.message.empty()) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << app::excerpt(run.err, 400);
        }
        EXPECT_LT(run.err.size(), 1000u) << "a short message, whatever the line's size";
    }
}

TEST(InputBounds, AStreamWithoutANewlineStopsAtTheLineBound) {
    testsupport::TempDir dir;
    app::GameHost host(testsupport::stageConfig(dir / "data"));
    ASSERT_FALSE(host.start());
    // 64 MiB is 64 times the line limit: far more than a bounded reader takes, yet finite, so a
    // reader without a bound fails the test instead of hanging it.
    Zeros zeros(std::size_t(64) << 20);
    std::istream endless(&zeros);
    std::ostringstream out, err;
    EXPECT_EQ(app::ScriptRunner(host, out, err).run(endless, "/dev/zero"), 1);
    // With position 0, rfind tests that the message begins this way. The line number is 1 because
    // no newline ever ended the first line.
    EXPECT_EQ(err.str().rfind("/dev/zero:1: the line is longer than 1048576 bytes", 0), 0u)
        << app::excerpt(err.str(), 400);
    EXPECT_LT(err.str().size(), 1000u);
}
