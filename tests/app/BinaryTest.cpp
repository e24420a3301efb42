// The dressup binary itself, run as a player or CI would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/render/Png.hpp"
#include "support/TempDir.hpp"

namespace {

// Runs the binary through the shell and waits for it. The env text goes in front of the command
// unquoted, so it can hold variable assignments or a whole "cd ... &&", and args must bring their
// own quotes where a path may contain spaces. Each call overwrites stdout.txt and stderr.txt in
// dir, so a test has to read them before its next run.
int runDressup(const std::string& args, const testsupport::TempDir& dir, std::string* err,
               const std::string& env = "") {
    const auto errFile = dir / "stderr.txt";
    const std::string cmd = env + " SDL_AUDIODRIVER=dummy \"" + DRESSUP_BINARY + "\" " + args + " >" +
                            (dir / "stdout.txt").string() + " 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    *err = ss.str();
    // A command that did not end by an ordinary exit gives -1, which matches neither of the
    // statuses the tests expect, 0 and 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A headless game that reads its script from a pipe, so it keeps running (and holds its data
// folder) until the test ends it.
class RunningGame {
   public:
    // If a pipe cannot be made, the members keep their -1 and ask() returns an empty string,
    // because its write fails.
    explicit RunningGame(const std::filesystem::path& dataDir) {
        // Everything the child needs is made before the fork: only async-signal-safe calls after it.
        std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
        // An inherited SDL_AUDIODRIVER is left out, so the dummy entry above is the only one the
        // child sees.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(*e);
        // These pointers lead into the strings of env, so env must not grow or change once they
        // are taken. The null at the end is what execve() needs to find the end of the list.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string folder = dataDir.string();
        // The script name "-" makes the game read its standard input, which the child connects to
        // the pipe.
        const char* argv[] = {DRESSUP_BINARY, "--headless", "--scene", "Stage", "--data",
                              folder.c_str(), "--script",   "-",       nullptr};
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            // The child must not keep its copy of in[1]: with a writing end still open in the game
            // itself, its script would never reach an end, and the destructor would wait for ever.
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execve(DRESSUP_BINARY, const_cast<char* const*>(argv), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Only the test's own ends are kept. Since the parent has closed out[1], the read in ask()
        // sees the end of the pipe once the game is gone.
        toGame_ = in[1];
        fromGame_ = out[0];
    }
    // The pipes close before the wait, because a game still waiting for script lines would keep
    // waitpid() blocked. After kill() the pid is -1 and there is nothing left to wait for.
    ~RunningGame() {
        if (toGame_ >= 0) ::close(toGame_);
        if (fromGame_ >= 0) ::close(fromGame_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);  // the closed script ends it
    }
    // A copy would close the same descriptors and wait for the same process a second time.
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Sends one script line and returns the game's one-line answer ("" when it ended instead).
    std::string ask(const std::string& line) {
        const std::string text = line + "\n";
        // A write that takes only part of the line counts as a failure too.
        if (::write(toGame_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
        std::string answer;
        // Reading byte by byte takes nothing beyond the newline, so the next ask() begins at its
        // own answer.
        char c = 0;
        while (::read(fromGame_, &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
    // Ends it as a crash would: no clean-up of any kind runs.
    bool kill() {
        // The wait makes sure the process is really gone before the test goes on, and WIFSIGNALED
        // tells a killed game from one that had already exited by itself.
        int status = 0;
        const bool killed = pid_ > 0 && ::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, &status, 0) == pid_ &&
                            WIFSIGNALED(status);
        // The process has been waited for, so the destructor must not do it again.
        pid_ = -1;
        return killed;
    }

   private:
    // -1 stands for none in all three members, as 0 is a valid descriptor.
    pid_t pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
};

// A missing file counts as 0 bytes, so a file that is absent both before and after a run compares
// as unchanged.
std::size_t sizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

}  // namespace

TEST(DressupBinary, OneGamePerDataFolderAndAKilledGameLocksNobodyOut) {
    testsupport::TempDir dir;
    const auto data = dir / "data";
    const auto other = dir / "other";
    const auto script = dir / "one-frame.script";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the game reads it.
    std::ofstream(script) << "frames 1\n";
    auto runOn = [&](const std::filesystem::path& folder, std::string* err) {
        return runDressup(
            "--headless --scene Stage --data " + folder.string() + " --script " + script.string(), dir, err);
    };
    std::string err;
    RunningGame first(data);
    // Waiting for this answer also fixes the order: the first game is up before the second one
    // starts, so the two do not race for the folder.
    ASSERT_NE(first.ask("query ScriptHolder").find("\"name\""), std::string::npos) << "the first game runs";
    // Measured while the first game sits idle between script lines, so a change found later would
    // come from the second one.
    const std::size_t logBefore = sizeOf(data / "dressup.log");
    const std::size_t prefsBefore = sizeOf(data / "prefs.json");

    EXPECT_EQ(runOn(data, &err), 1);
    EXPECT_NE(
        err.find("dressup: another game is already running on the data folder \"" + data.string() + "\""),
        std::string::npos)
        << err;
    // Exactly one newline means that the refusal is the whole error output.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_EQ(sizeOf(data / "dressup.log"), logBefore) << "the second game wrote nothing there";
    EXPECT_EQ(sizeOf(data / "prefs.json"), prefsBefore);
    EXPECT_EQ(runOn(other, &err), 0) << "another folder is free: " << err;

    ASSERT_TRUE(first.kill());
    EXPECT_EQ(runOn(data, &err), 0) << "the killed game's lock went with it: " << err;
}

TEST(DressupBinary, AStartRemovesTheTemporaryFilesOfInterruptedWritesAndNothingElse) {
    testsupport::TempDir dir;
    const auto data = dir / "data";
    const auto script = dir / "one-frame.script";
    std::ofstream(script) << "frames 1\n";
    struct Case {
        const char* file;
        bool removed;
    };
    // The removed files have a leading dot, a ".tmp-number-number" ending and a place in the data
    // folder itself, files or cache/art. Each file that stays breaks one part of that: a real save
    // without the ending, a name without the dot, and a matching name in pictures.
    const Case cases[] = {
        {".prefs.json.tmp-4242-0", true},        {"files/.3player.fun.tmp-4242-1", true},
        {"cache/art/.tee.art.tmp-4242-2", true}, {"files/3player.fun", false},
        {"files/notes.tmp-1-1", false},          {"pictures/.look.png.tmp-4242-3", false},
    };
    // Opening an ofstream creates no folders, so they have to exist first; data comes into being
    // as their parent.
    for (const char* folder : {"files", "cache/art", "pictures"})
        std::filesystem::create_directories(data / folder);
    for (const Case& c : cases) std::ofstream(data / c.file) << "left by a crash";
    std::string err;
    ASSERT_EQ(runDressup("--headless --scene Stage --data " + data.string() + " --script " + script.string(),
                         dir, &err),
              0)
        << err;
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(data / c.file), !c.removed) << c.file;
}

TEST(DressupBinary, HeadlessShotShowsTheGirlOnTheStage) {
    testsupport::TempDir dir;
    const auto script = dir / "look.script";
    const auto shot = dir / "look.png";
    std::ofstream(script) << "frames 2\nshot " << shot.string() << "\n";
    std::string err;
    ASSERT_EQ(runDressup("--headless --scene Stage --data " + (dir / "data").string() + " --script " +
                             script.string(),
                         dir, &err),
              0)
        << err;
    std::string error;
    auto picture = platform::loadPng(shot, &error);
    // This has to stop the test, since the lambda below dereferences the picture.
    ASSERT_TRUE(picture) << error;
    // The camera puts world (0, -3.3) at the centre; 40 pixels a unit at 540 x 960.
    auto at = [&](float wx, float wy) {
        // Picture rows count downwards while world y goes up, hence the subtraction. The iris at
        // (-0.73, 5.17) gives 270 - 29.2 = 240.8 and 480 - 338.8 = 141.2, which are cut to pixel
        // (240, 141).
        return picture->pixel(static_cast<int>(270 + wx * 40), static_cast<int>(480 - (wy + 3.3f) * 40));
    };
    const auto cheek = at(-0.9f, 4.6f);  // skin, through the skin map: warm and light
    // The checks use wide limits and the distance between red and blue, so a slightly different
    // shade still passes.
    EXPECT_GT(cheek.r, 200);
    EXPECT_GT(cheek.r, cheek.b + 20);
    const auto hair = at(0.0f, 7.6f);  // brown hair on top of her head
    EXPECT_LT(hair.r, 200);
    EXPECT_GT(hair.r, hair.b + 30);
    const auto iris = at(-0.73f, 5.17f);  // blue eyes, below the pupil
    EXPECT_GT(iris.b, iris.r + 40);
}

TEST(DressupBinary, BadCommandLinesAndScriptsExitWithStatusOne) {
    testsupport::TempDir dir;
    std::string err;
    EXPECT_EQ(runDressup("--size tiny", dir, &err), 1);
    // Status 1 is shared by all refusals, so the message is what shows that the right one
    // happened.
    EXPECT_NE(err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << err;
    EXPECT_EQ(runDressup("--headless --script " + (dir / "missing.script").string(), dir, &err), 1);
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
}

// What cannot be used is refused with a message and status 1, where it once ran nothing, wrote
// nothing, or wrote into the folder the game was started from, and exited 0.
TEST(DressupBinary, AFolderOrFileThatCannotBeUsedIsRefusedWithStatusOne) {
    testsupport::TempDir dir;
    // Stays empty unless a run writes to its current folder, which the loop checks after every
    // case.
    const auto here = dir / "started-here";
    std::filesystem::create_directories(here);
    std::filesystem::create_directories(dir / "scripts");
    const auto script = dir / "one-frame.script";
    std::ofstream(script) << "frames 1\n";
    // The single quotes are for the shell. In the first case below they are essential: without
    // them the empty folder name would vanish and --data would take --script as its value.
    const std::string data = " --data '" + (dir / "data").string() + "'";
    struct Case {
        const char* what;
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"an empty data folder", "--headless --scene Stage --data '' --script " + script.string(),
         "dressup: --data needs a folder, not an empty name (the current folder)"},
        {"a folder as the script",
         "--headless --scene Stage" + data + " --script " + (dir / "scripts").string(),
         "dressup: the script '" + (dir / "scripts").string() + "' is a folder; give a script file or -"},
        {"a trace into a missing folder",
         "--headless --scene Stage" + data + " --monkey 3 --trace " + (dir / "no" / "trace.script").string(),
         "monkey: cannot write the trace to '" + (dir / "no" / "trace.script").string() +
             "': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        // The prefix makes the shell enter the watched folder first, so a relative path used by
        // the game would end up there. The binary's own path has to be absolute for this to work.
        EXPECT_EQ(runDressup(c.args, dir, &err, "cd '" + here.string() + "' &&"), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_TRUE(std::filesystem::is_empty(here)) << "nothing written where it was started";
    }
    // stdout.txt holds the output of the last run only, so the monkey case must stay at the end of
    // the table.
    EXPECT_EQ(sizeOf(dir / "stdout.txt"), 0u) << "the monkey played no action";
}

TEST(DressupBinary, ABadWardrobeStopsTheStartWithStatusOne) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "content");
    // The message has to name both the item and the rejected value, so that whoever edits the
    // wardrobe can find the entry.
    std::ofstream(dir / "content" / "wardrobe.json") << R"({"categories": [{"tab": "Tops", "layer": "Tops",
        "items": [{"name": "Tee", "art": "tops/tee", "colour": "purple"}]}]})";
    const auto script = dir / "look.script";
    std::ofstream(script) << "frames 1\n";
    std::string err;
    EXPECT_EQ(runDressup("--headless --scene Stage --data " + (dir / "data").string() + " --script " +
                             script.string(),
                         dir, &err, "DRESSUP_CONTENT=" + (dir / "content").string()),
              1);
    EXPECT_NE(err.find("item \"Tee\""), std::string::npos) << err;
    EXPECT_NE(err.find("colour \"purple\""), std::string::npos) << err;
}

// The start names the folder or the content it could not use and what to do, in one line.
TEST(DressupBinary, AStartThatCannotGoOnSaysWhatToDo) {
    testsupport::TempDir dir;
    // The space in the name is why the command below puts the data folder in quotes.
    std::ofstream(dir / "a file") << "not a folder";
    const auto script = dir / "one-frame.script";
    std::ofstream(script) << "frames 1\n";
    struct Case {
        const char* what;
        std::string data;
        std::string env;
        std::string says;
    };
    // The first case has usable content but no usable folder, the second the reverse, so each
    // message can have one cause only.
    const Case cases[] = {
        {"a file where the data folder should be", (dir / "a file").string(), "",
         "dressup: cannot create the data folder \"" + (dir / "a file").string() + "\": Not a directory; \"" +
             (dir / "a file").string() +
             "\" is a file where a folder should be: move it away, or start with "
             "--data and another folder"},
        {"no content where it was pointed", (dir / "data").string(),
         "DRESSUP_CONTENT=" + (dir / "nothing").string(),
         "the game's content is not in \"" + (dir / "nothing").string() + "\": set DRESSUP_CONTENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_EQ(
            runDressup("--headless --data '" + c.data + "' --script " + script.string(), dir, &err, c.env),
            1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
}

TEST(DressupBinary, SaveFilesToJsonAndBack) {
    testsupport::TempDir dir;
    std::string err;
    // Kept without an ending, as the same name serves both the .bin save and its expected .json
    // text.
    const std::string sample = std::string(DRESSUP_TEST_DATA) + "/nrbf/player-basic";
    ASSERT_EQ(runDressup("inspect " + sample + ".bin", dir, &err), 0) << err;
    std::ifstream printed(dir / "stdout.txt"), expected(sample + ".json");
    std::stringstream a, b;
    // Copied into memory now, because the runs below overwrite stdout.txt.
    a << printed.rdbuf();
    b << expected.rdbuf();
    EXPECT_EQ(a.str(), b.str()) << "the reference tool's own form, line for line";

    // The way back is checked through the text: the JSON is packed, the result inspected, and the
    // print compared with the same expected file. The packed bytes themselves are not compared
    // with the .bin.
    const auto packed = dir / "packed.fun";
    ASSERT_EQ(runDressup("pack " + sample + ".json " + packed.string(), dir, &err), 0) << err;
    ASSERT_EQ(runDressup("inspect " + packed.string(), dir, &err), 0) << err;
    std::ifstream again(dir / "stdout.txt");
    std::stringstream c;
    c << again.rdbuf();
    EXPECT_EQ(c.str(), b.str());
}

TEST(DressupBinary, BadSaveFilesAndJsonExitWithStatusOne) {
    testsupport::TempDir dir;
    // Writes the file and returns its path, so a row can create its input inside its own argument
    // string. All inputs therefore exist once the table is built, before the first run.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    struct Case {
        std::string args;
        const char* message;
    };
    // The pack rows fail at successive depths: broken JSON, an unknown class, an unknown field, a
    // wrong type, a number out of range (3000000000 is above the 32-bit limit of 2147483647), and
    // finally acceptable JSON whose target folder does not exist.
    const Case cases[] = {
        {"inspect " + (dir / "missing.fun").string(), "cannot read"},
        {"inspect " + write("garbage.fun", "not a save file"), "is not a save file"},
        {"pack " + write("broken.json", "{\"class\": ") + " " + (dir / "out.fun").string(),
         "is not valid JSON"},
        {"pack " + write("class.json", R"({"class": "Wardrobe", "fields": {}})") + " " +
             (dir / "out.fun").string(),
         "unknown class \"Wardrobe\""},
        {"pack " + write("field.json", R"({"class": "PlayerData", "fields": {"lvel": 3}})") + " " +
             (dir / "out.fun").string(),
         "PlayerData has no field \"lvel\""},
        {"pack " +
             write("type.json",
                   R"({"class": "PlayerData", "fields": {"storedValues": {"Eyes1": "seven"}}})") +
             " " + (dir / "out.fun").string(),
         "storedValues[\"Eyes1\"] must be a 32-bit integer"},
        {"pack " +
             write("range.json", R"({"class": "HistoryData", "fields": {"selectedPose": 3000000000}})") +
             " " + (dir / "out.fun").string(),
         "selectedPose must be a 32-bit integer"},
        {"pack " + write("ok.json", R"({"class": "PersistentData"})") + " " +
             (dir / "no" / "such" / "out.fun").string(),
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(runDressup(c.args, dir, &err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // One check after the loop is enough, since every refused row that names this file would have
    // left it behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fun")) << "a refused pack writes nothing";
}

TEST(DressupBinary, AnUnknownSceneIsNamedWithTheScenesThereAreAndExitsWithStatusOne) {
    testsupport::TempDir dir;
    const auto script = dir / "look.script";
    std::ofstream(script) << "frames 1\n";
    // The test never creates this folder itself, so its existence would show that a refused start
    // had touched the disk.
    const std::string data = (dir / "data").string();
    // The same refusal is expected with and without --headless.
    const std::string cases[] = {
        "--data " + data + " --scene Backstage",
        "--headless --data " + data + " --scene Backstage --script " + script.string(),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        std::string err;
        EXPECT_EQ(runDressup(args, dir, &err), 1);
        EXPECT_NE(err.find("there is no scene \"Backstage\" (the scenes are: First, Start, Stage)"),
                  std::string::npos)
            << err;
    }
    EXPECT_FALSE(std::filesystem::exists(data)) << "refused before any file is touched";
    std::string err;
    // The same folder with a known scene starts normally, so the name alone caused the refusals.
    // Giving --scene twice is accepted as well.
    EXPECT_EQ(
        runDressup("--headless --scene Stage --data " + data + " --scene Stage --script " + script.string(),
                   dir, &err),
        0)
        << err;
}
