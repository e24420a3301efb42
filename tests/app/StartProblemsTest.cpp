/*
 * Checks the advice the game gives when it cannot start: over a data folder it cannot use, a
 * window system that does not come up, and a content folder without its wardrobe. The functions
 * under test are called directly with an error number, a folder or an environment lookup, and hand
 * back text. For the two tables, one helper then demands every fragment of a row's first list and
 * refuses every fragment of its second. The refused fragments prove that the fix for one cause
 * does not turn up in the advice for another.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/StartProblems.hpp"
#include "support/TempDir.hpp"

namespace {

using app::DataFolderOrigin;
using app::DataFolderStep;
namespace fs = std::filesystem;

void expectHasAndHasNot(const std::string& line, const std::vector<std::string>& has,
                        const std::vector<std::string>& hasNot) {
    for (const std::string& text : has)
        EXPECT_NE(line.find(text), std::string::npos) << text << " in: " << line;
    // The search is by plain, case-sensitive substring, so refusing "Wayland" still lets
    // WAYLAND_DISPLAY through. An empty fragment would be found at position 0 of every text and
    // fail here.
    for (const std::string& text : hasNot)
        EXPECT_EQ(line.find(text), std::string::npos) << text << " in: " << line;
}

// Why the data folder cannot be used decides the fix; where its path came from decides how to
// choose another one.
TEST(DataFolderProblem, NamesTheCauseTheFixAndTheWayToAnotherFolder) {
    struct Case {
        const char* what;
        int err;
        DataFolderStep step;
        DataFolderOrigin origin;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
    };
    // Rows two and three differ only in origin: both say chmod u+w, but XDG_DATA_HOME is offered
    // for the default folder and refused for one given by --data. The last row has no fix to offer
    // first, so the other folder follows the semicolon directly, and ", or start" must not appear.
    const Case cases[] = {
        {"another game holds it",
         EWOULDBLOCK,
         DataFolderStep::Lock,
         DataFolderOrigin::CommandLine,
         {"another game is already running on the data folder", "close it first",
          "--data and another folder"},
         {"chmod", "XDG_DATA_HOME", "cannot"}},
        {"no permission, from --data",
         EACCES,
         DataFolderStep::Lock,
         DataFolderOrigin::CommandLine,
         {"cannot use the data folder", "Permission denied", "chmod u+w",
          "or start with --data and another folder"},
         {"XDG_DATA_HOME", "findmnt", "df -h"}},
        {"no permission, the default folder",
         EACCES,
         DataFolderStep::Lock,
         DataFolderOrigin::Default,
         {"chmod u+w", "or start with --data DIR, or set XDG_DATA_HOME, to use another folder"},
         {"another folder is"}},
        {"a read-only disk, while making it",
         EROFS,
         DataFolderStep::Create,
         DataFolderOrigin::Default,
         {"cannot create the data folder", "Read-only file system", "findmnt", "XDG_DATA_HOME"},
         {"chmod", "df -h"}},
        {"a full disk",
         ENOSPC,
         DataFolderStep::Lock,
         DataFolderOrigin::CommandLine,
         {"No space left on device", "df -h", "--data and another folder"},
         {"chmod", "findmnt"}},
        {"a cause with no fix of its own",
         EMFILE,
         DataFolderStep::Lock,
         DataFolderOrigin::CommandLine,
         {"Too many open files; start with --data and another folder"},
         {"chmod", "findmnt", "df -h", ", or start"}},
    };
    testsupport::TempDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = app::dataFolderProblem(temp.path(), c.err, c.step, c.origin);
        EXPECT_NE(line.find("\"" + temp.path().string() + "\""), std::string::npos) << line;
        // A newline at the end would fail too, so the text has to come back without one.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
        expectHasAndHasNot(line, c.has, c.hasNot);
    }
}

// A data folder not made yet is refused by the folder above it, and that is the one named.
TEST(DataFolderProblem, AFolderThatCannotBeMadeNamesTheFolderAboveOrTheFileInTheWay) {
    testsupport::TempDir temp;
    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // calls below.
    std::ofstream(temp / "file") << "x";
    // Neither a nor a/b exists, so the chmod must name temp, the nearest folder that does, and not
    // the a/b asked for.
    const std::string denied =
        app::dataFolderProblem(temp / "a/b", EACCES, DataFolderStep::Create, DataFolderOrigin::CommandLine);
    EXPECT_NE(denied.find("chmod u+w \"" + temp.path().string() + "\""), std::string::npos) << denied;
    const std::string inTheWay = app::dataFolderProblem(temp / "file/data", ENOTDIR, DataFolderStep::Create,
                                                        DataFolderOrigin::CommandLine);
    EXPECT_NE(inTheWay.find("\"" + (temp / "file").string() + "\" is a file where a folder should be"),
              std::string::npos)
        << inTheWay;
}

// The window system's fix follows the environment the game was started in.
TEST(WindowSystemFix, FollowsTheDisplayVariables) {
    // The last three names are there to be left out: the row with the unknown driver wants "one
    // of: x11, wayland, KMSDRM" and refuses offscreen, dummy and evdev.
    const std::vector<std::string> drivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
    };
    // A chosen SDL_VIDEODRIVER goes before the display variables: with nonsense and DISPLAY=:0 the
    // advice is about the driver, and xhost is refused.
    const Case cases[] = {
        {"no display at all",
         {},
         {"no display", "DISPLAY (X11)", "WAYLAND_DISPLAY (Wayland)"},
         {"SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}},
        {"empty variables count as unset", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"no display"}, {}},
        {"an X display that does not answer",
         {{"DISPLAY", ":77"}},
         {"DISPLAY=:77", "xhost", "XAUTHORITY"},
         {"no display", "Wayland"}},
        {"Wayland without its runtime folder",
         {{"WAYLAND_DISPLAY", "wayland-0"}},
         {"XDG_RUNTIME_DIR", "/run/user/"},
         {"no display", "xhost"}},
        {"a Wayland display that does not answer",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
         {"WAYLAND_DISPLAY=wayland-0"},
         {"XDG_RUNTIME_DIR", "no display"}},
        {"a driver this SDL lacks",
         {{"SDL_VIDEODRIVER", "nonsense"}, {"DISPLAY", ":0"}},
         {"SDL_VIDEODRIVER=nonsense is not a video driver", "unset it", "one of: x11, wayland, KMSDRM"},
         {"xhost", "offscreen", "dummy", "evdev"}},
        {"x11 chosen with no DISPLAY",
         {{"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         {"SDL_VIDEODRIVER=x11 needs DISPLAY"},
         {"Wayland display", "no display"}},
        {"wayland chosen with only an X display",
         {{"SDL_VIDEODRIVER", "wayland"}, {"DISPLAY", ":0"}},
         {"SDL_VIDEODRIVER=wayland needs WAYLAND_DISPLAY"},
         {"xhost"}},
        {"another driver chosen",
         {{"SDL_VIDEODRIVER", "KMSDRM"}, {"DISPLAY", ":0"}},
         {"unset SDL_VIDEODRIVER"},
         {"xhost", "no display"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has the shape of getenv: null for a name not in the row, a pointer to "" for one set
        // empty. The pointers lead into the row's own map, which outlives the call.
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        expectHasAndHasNot(app::windowSystemFix(env, drivers), c.has, c.hasNot);
    }
}

TEST(MissingContentFix, PointsAtDressupContentOnlyWhenTheContentIsNotThere) {
    testsupport::TempDir temp;
    EXPECT_NE(app::missingContentFix(temp.path()).find("set DRESSUP_CONTENT"), std::string::npos);
    // A bare "{}" is enough: with the file present the advice is empty, though the wardrobe holds
    // nothing.
    std::ofstream(temp / "wardrobe.json") << "{}";
    EXPECT_EQ(app::missingContentFix(temp.path()), "")
        << "a wardrobe that is there but wrong has its own line";
}

}  // namespace
