/*
 * Runs the desktop and headless services through saving pictures, sharing files, opening links and
 * quitting. Most desktop tests pass in a fake launcher that notes the command line, so no program
 * starts; the DesktopLaunch tests start real processes, with a script standing in for xdg-open.
 * The headless services are judged by the JSON they record. Environment variables are set for one
 * scope and files go into temporary folders, which keeps the user's own settings and pictures out
 * of the results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/core/Log.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/FileTestSupport.hpp"
#include "platform/system/Services.hpp"
#include "platform/system/desktop/DesktopServices.hpp"
#include "platform/system/headless/HeadlessServices.hpp"

namespace {

using namespace file_test;
using nlohmann::json;
using platform::DesktopServices;
using platform::HeadlessServices;
namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// Real, different PNG files, one per width.
std::vector<std::uint8_t> pngOfWidth(int width) { return platform::encodePng(platform::Image(width, 1)); }

// Stands in for xdg-open: keeps what would have been started.
struct FakeLauncher {
    // One entry for each launch, program name first.
    std::vector<Argv> started;
    bool succeeds = true;
    // The returned function holds `this`, so the fake must outlive the services that use it. A
    // launch is noted even when `succeeds` makes it report failure.
    DesktopServices::Launcher launcher() {
        return [this](const Argv& argv) {
            started.push_back(argv);
            return succeeds;
        };
    }
};

// Both kinds of services, each keeping pictures under `pictures`.
std::vector<std::unique_ptr<platform::Services>> bothServices(const fs::path& pictures, FakeLauncher& fake) {
    // The order counts: callers may index the result, desktop first and headless second. Only the
    // headless services take `pictures` directly; the desktop ones find their folder through
    // XDG_PICTURES_DIR, so a test that saves pictures must point that variable at the same place.
    std::vector<std::unique_ptr<platform::Services>> services;
    services.push_back(std::make_unique<DesktopServices>(nullptr, fake.launcher()));
    services.push_back(std::make_unique<HeadlessServices>(pictures));
    return services;
}

TEST(HeadlessServices, RecordsWhatWasAskedAndTouchesNothing) {
    TempDir temp;
    writeRaw(temp / "look.png", "png");
    // Points into the temporary folder, so a picture written there by mistake would show up in the
    // listing at the end.
    ScopedEnv pictures("XDG_PICTURES_DIR", (temp / "pictures").c_str());
    HeadlessServices services;
    EXPECT_EQ(services.record(),
              json::parse(R"({"pictures": [], "shared": [], "links": [], "quit": false})"));

    const auto small = pngOfWidth(1), large = pngOfWidth(300);
    // The same name twice: with no folder to write to, both are recorded under the name asked for,
    // without a number.
    ASSERT_TRUE(services.saveToGallery(small, "Dress Up", "Look.png"));
    ASSERT_TRUE(services.saveToGallery(large, "Dress Up", "Look.png"));
    ASSERT_TRUE(services.share(temp / "look.png", "My look", "Ça te plaît ?"));
    ASSERT_TRUE(services.openUrl("https://example.com/more"));
    // A refused link must leave no trace in the record, which is why `expected` lists just one.
    EXPECT_FALSE(services.openUrl("javascript:alert(1)"));
    services.quit();

    json expected = {{"links", {"https://example.com/more"}}, {"quit", true}};
    expected["pictures"] =
        json::array({json{{"album", "Dress Up"}, {"fileName", "Look.png"}, {"bytes", small.size()}},
                     json{{"album", "Dress Up"}, {"fileName", "Look.png"}, {"bytes", large.size()}}});
    // json::array states that this is a list; plain braces around a single object could be taken
    // as the object itself.
    expected["shared"] = json::array(
        {json{{"path", (temp / "look.png").string()}, {"subject", "My look"}, {"text", "Ça te plaît ?"}}});
    EXPECT_EQ(services.record(), expected);
    // Only the file the test wrote is there: not even an empty pictures folder was made.
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"look.png"});
}

TEST(HeadlessServices, CanKeepThePicturesInAFolderOfItsOwn) {
    TempDir temp;
    HeadlessServices services(temp.path());
    const auto first = pngOfWidth(1), second = pngOfWidth(2);
    ASSERT_TRUE(services.saveToGallery(first, "Dress Up", "Look.png"));
    ASSERT_TRUE(services.saveToGallery(second, "Dress Up", "Look.png"));
    // The first picture keeps its name and the second gets a number before the extension, so
    // neither is lost.
    EXPECT_EQ(readAll(temp / "Dress Up/Look.png"), first);
    EXPECT_EQ(readAll(temp / "Dress Up/Look 1.png"), second);
    // The record gives the path really used, which differs from the name asked for once a number
    // was added.
    EXPECT_EQ(services.record()["pictures"][1]["path"], (temp / "Dress Up/Look 1.png").string());
}

TEST(DesktopGallery, NeverOverwritesAnEarlierPicture) {
    TempDir temp;
    ScopedEnv pictures("XDG_PICTURES_DIR", temp.path().c_str());
    FakeLauncher fake;
    DesktopServices services(nullptr, fake.launcher());
    fs::create_directories(temp / "Dress Up");
    // Takes the second number in advance, so the third save has to step over it: a goes to
    // "Look.png", b to "Look 1.png" and c to "Look 3.png".
    writeRaw(temp / "Dress Up/Look 2.png", "somebody else's");
    // Different widths give different bytes, so the contents show which picture landed under which
    // name.
    const auto a = pngOfWidth(1), b = pngOfWidth(2), c = pngOfWidth(3);
    for (const auto* png : {&a, &b, &c}) ASSERT_TRUE(services.saveToGallery(*png, "Dress Up", "Look.png"));
    // Without an extension the number goes at the very end of the name.
    ASSERT_TRUE(services.saveToGallery(a, "Dress Up", "Plain"));
    ASSERT_TRUE(services.saveToGallery(b, "Dress Up", "Plain"));

    // The listing is sorted by bytes, and a space comes before a dot, so "Look 1.png" stands ahead
    // of "Look.png".
    EXPECT_EQ(
        entriesIn(temp / "Dress Up"),
        (std::vector<std::string>{"Look 1.png", "Look 2.png", "Look 3.png", "Look.png", "Plain", "Plain 1"}));
    EXPECT_EQ(readAll(temp / "Dress Up/Look.png"), a);
    EXPECT_EQ(readAll(temp / "Dress Up/Look 1.png"), b);
    EXPECT_EQ(readAll(temp / "Dress Up/Look 2.png"), bytesOf("somebody else's"));
    EXPECT_EQ(readAll(temp / "Dress Up/Look 3.png"), c);
    EXPECT_TRUE(fake.started.empty());
}

TEST(DesktopGallery, RefusesNamesThatLeaveTheAlbumAndDataThatIsNotAPicture) {
    struct Case {
        const char* album;
        const char* fileName;
        bool png;
    };
    // Each case has a single thing wrong with it. The album and the file name must each be one
    // plain path component, not empty, "." or "..", and in valid UTF-8; the last case has good
    // names, so only its data can be the cause.
    const Case cases[] = {
        {"../escape", "Look.png", true},
        {"Dress Up", "../../Look.png", true},
        {"a/b", "Look.png", true},
        {"", "Look.png", true},
        {"Dress Up", "", true},
        {".", "Look.png", true},
        {"..", "Look.png", true},
        {"Dress Up", "..", true},
        {"Dress Up", "Lo\xffk.png", true},
        {"Dress Up", "Look.png", false},
    };
    TempDir temp;
    // The folder lies two levels down and does not exist yet. A name that climbed out, such as
    // "../../Look.png" from an album, would still land inside `temp` and be seen, and so would a
    // folder made before the refusal.
    ScopedEnv pictures("XDG_PICTURES_DIR", (temp / "pictures/inner").c_str());
    FakeLauncher fake;
    for (auto& services : bothServices(temp / "pictures/inner", fake)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.album) + " / " + c.fileName);
            platform::ScopedMemorySink log;
            const auto bytes = c.png ? pngOfWidth(1) : bytesOf("GIF89a, not a PNG");
            EXPECT_FALSE(services->saveToGallery(bytes, c.album, c.fileName));
            // One line for each refusal, so a name is not reported again by a later step.
            EXPECT_EQ(log->lines().size(), 1u);
        }
        EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{});
        // The default covers services whose record has no "pictures" entry, so both kinds can be
        // compared with an empty list.
        EXPECT_EQ(services->record().value("pictures", json::array()), json::array());
    }
}

TEST(DesktopPicturesFolder, FollowsTheXdgSettings) {
    TempDir temp;
    const fs::path home = temp / "home";
    struct Case {
        const char* what;
        const char* variable;
        std::string userDirs;  // empty: no file
        bool inXdgConfigHome;
        fs::path expected;
    };
    // The order of preference is an absolute XDG_PICTURES_DIR, then the user-dirs.dirs file, then
    // Pictures under the home folder. A value that cannot be used falls through to the next
    // choice: the relative variable "pictures" ends at home/Pictures.
    const Case cases[] = {
        {"the variable wins", "/srv/pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, "/srv/pictures"},
        {"user-dirs under $HOME", nullptr,
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         false, home / "Bilder"},
        {"user-dirs absolute", nullptr, "XDG_PICTURES_DIR=\"/media/photos\"\n", false, "/media/photos"},
        {"user-dirs with CRLF and spaces", nullptr, "  XDG_PICTURES_DIR=\"$HOME/Fotos\"  \r\n", false,
         home / "Fotos"},
        {"the last line wins", nullptr, "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
         false, home / "New"},
        {"user-dirs in XDG_CONFIG_HOME", nullptr, "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n", true,
         home / "Elsewhere"},
        {"unquoted values are not used", nullptr, "XDG_PICTURES_DIR=$HOME/Bilder\n", false,
         home / "Pictures"},
        {"relative values are not used", nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", false, home / "Pictures"},
        {"commented out", nullptr, "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, home / "Pictures"},
        {"no user-dirs file", nullptr, "", false, home / "Pictures"},
        {"a relative variable is ignored", "pictures", "", false, home / "Pictures"},
    };
    ScopedEnv homeVariable("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path config = c.inXdgConfigHome ? temp / "config" : home / ".config";
        // Clears both places a settings file may be in, so one left by the previous case cannot
        // answer. This comes before the folder is made, because `config` may lie under `home`.
        fs::remove_all(temp / "config");
        fs::remove_all(home);
        fs::create_directories(config);
        if (!c.userDirs.empty()) writeRaw(config / "user-dirs.dirs", c.userDirs);
        // A null value unsets the variable, so a setting from the user's own session does not
        // decide the case.
        ScopedEnv variable("XDG_PICTURES_DIR", c.variable);
        // When this is unset, the lookup has to fall back to .config under HOME.
        ScopedEnv configHome("XDG_CONFIG_HOME", c.inXdgConfigHome ? config.c_str() : nullptr);
        EXPECT_EQ(DesktopServices::picturesFolder(), c.expected);
    }
}

TEST(DesktopLinks, OnlyWebLinksAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/look?id=3#top", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://example.com/ünïcode", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {" https://example.com", false},
        {"--help https://example.com", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\xff", false},
        {"", false},
    };
    TempDir temp;
    FakeLauncher fake;
    auto services = bothServices(temp.path(), fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The fake is shared by all cases, so launches of the previous one are dropped first.
        fake.started.clear();
        platform::ScopedMemorySink log;
        EXPECT_EQ(services[0]->openUrl(c.url), c.opened);
        EXPECT_EQ(services[1]->openUrl(c.url), c.opened);
        // The link is one argument of its own, exactly as given: even the upper-case one is not
        // rewritten.
        const std::vector<Argv> expected =
            c.opened ? std::vector<Argv>{{"xdg-open", c.url}} : std::vector<Argv>{};
        EXPECT_EQ(fake.started, expected);
        // Each of the two services logs one line for a refused link, hence two; an accepted link
        // logs nothing.
        EXPECT_EQ(log->lines().size(), c.opened ? 0u : 2u);
    }
    // The headless record grows over the whole loop, so it ends with the four links that were
    // accepted.
    EXPECT_EQ(services[1]->record()["links"].size(), 4u);
}

TEST(DesktopShare, HandsXdgOpenAnAbsolutePath) {
    TempDir temp;
    writeRaw(temp / "-look.png", "png");
    FakeLauncher fake;
    DesktopServices services(nullptr, fake.launcher());
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is changed so that the bare name can
    // be found, and put back before any ASSERT can leave the test, since `temp` is deleted at its
    // end.
    fs::current_path(temp.path());
    const bool shared =
        services.share("-look.png", "subject", "text");  // must not reach xdg-open as an option
    fs::current_path(before);
    ASSERT_TRUE(shared);
    ASSERT_EQ(fake.started.size(), 1u);
    ASSERT_EQ(fake.started[0].size(), 2u);
    EXPECT_EQ(fake.started[0][0], "xdg-open");
    EXPECT_TRUE(fs::path(fake.started[0][1]).is_absolute());
    // Asks whether both paths reach the same file, since the temporary folder may be spelt
    // differently when a link leads to it.
    EXPECT_TRUE(fs::equivalent(fake.started[0][1], temp / "-look.png"));

    fake.started.clear();
    EXPECT_FALSE(services.share(temp / "missing.png", "", ""));
    EXPECT_FALSE(services.share(temp.path(), "", ""));  // a folder is not a file to share
    EXPECT_TRUE(fake.started.empty());
    // The file is fine this time, so the false result can only come from the launcher.
    fake.succeeds = false;
    EXPECT_FALSE(services.share(temp / "-look.png", "", ""));
}

TEST(DesktopQuit, CallsTheGamesQuit) {
    int quits = 0;
    FakeLauncher fake;
    DesktopServices services([&] { ++quits; }, fake.launcher());
    // The callback runs within quit() itself, so the count can be read straight after.
    services.quit();
    EXPECT_EQ(quits, 1);
}

// The real launcher, with a stand-in xdg-open first on PATH: arguments arrive exactly as given,
// with no shell in between to expand them, and started programs are reaped.
class DesktopLaunch : public ::testing::Test {
   protected:
    void SetUp() override {
        fs::create_directories(temp / "bin");
        // The script writes each argument on a line of its own, then stops itself with SIGTERM if
        // KILL_SELF is set, or else exits with EXIT_WITH, 0 by default. PATH holds nothing but
        // this folder, so it names its shell by full path and keeps to what the shell has built
        // in.
        writeRaw(temp / "bin/xdg-open",
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_OUT\"\n"
                 "[ -n \"$KILL_SELF\" ] && kill -TERM $$\n"
                 "exit \"${EXIT_WITH:-0}\"\n");
        // Writing a file does not make it executable, and without that the launch would fail.
        fs::permissions(temp / "bin/xdg-open", fs::perms::owner_all);
    }
    // Bounded: a stand-in that never ends fails the test instead of hanging it.
    static bool waitForChildren(DesktopServices& services) {
        // 2000 rounds of 5 ms give the children about ten seconds. Each round also reaps those
        // that have ended; zero means none is left.
        for (int i = 0; i < 2000; ++i) {
            if (services.reapChildren() == 0) return true;
            ::usleep(5000);
        }
        return false;
    }
    // Must come before the two variables, whose values are built from it. Destruction runs the
    // other way, so the environment is restored before the folder is removed.
    TempDir temp;
    ScopedEnv path{"PATH", (temp / "bin").c_str()};
    ScopedEnv out{"ARGS_OUT", (temp / "args").c_str()};
};

TEST_F(DesktopLaunch, PassesTheLinkUntouchedAndReapsTheChild) {
    // With no launcher passed in, the services use the real one.
    DesktopServices services(nullptr);
    // A shell would act on nearly all of this: it would run `id`, expand HOME and cut the command
    // at & ; and |.
    const std::string url = "https://example.com/?q=$(id)&x='a'\";b|c`id`$HOME";
    ASSERT_TRUE(services.openUrl(url));
    // The script's output is complete only once it has ended, so the wait has to come before the
    // file is read.
    ASSERT_TRUE(waitForChildren(services));
    // The newline is the script's; a link split into several arguments would give more lines.
    EXPECT_EQ(readAll(temp / "args"), bytesOf(url + "\n"));
}

// How the program ended decides what the line says: xdg-open's status 3 is a missing tool, which
// the player can install; a missing xdg-open is a package to install.
TEST_F(DesktopLaunch, ReportsAProgramThatFailsOrIsMissingWithWhatToDo) {
    struct Case {
        const char* what;
        const char* exitWith;  // null: xdg-open is not on PATH
        bool started;
        const char* says;
        const char* fix;  // null: none
    };
    // "kill" is this table's own word, not an exit status: it sets KILL_SELF, and SIGTERM is
    // signal 15.
    const Case cases[] = {
        {"a bad command line", "1", true, "xdg-open (pid ", nullptr},
        {"no file", "2", true, "failed with exit status 2", nullptr},
        {"no tool to open it with", "3", true, "failed with exit status 3", "xdg-mime"},
        {"a killed program", "kill", true, "was stopped by signal 15", nullptr},
        {"no xdg-open at all", nullptr, false, "could not start xdg-open: No such file or directory",
         "xdg-utils"},
    };
    const std::vector<std::string> everyFix = {"xdg-mime", "xdg-utils"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopServices services(nullptr);
        platform::ScopedMemorySink log;
        {
            // A child gets its copy of the environment when it starts, so these need to last only
            // for the launch and can be undone before the child ends.
            ScopedEnv exitCode("EXIT_WITH",
                               c.exitWith && std::string(c.exitWith) != "kill" ? c.exitWith : nullptr);
            ScopedEnv killed("KILL_SELF", c.exitWith && std::string(c.exitWith) == "kill" ? "1" : nullptr);
            // Without xdg-open, PATH names a folder that does not exist, so the search ends in "No
            // such file or directory".
            ScopedEnv emptyPath("PATH",
                                c.exitWith ? (temp / "bin").c_str() : (temp / "nothing here").c_str());
            EXPECT_EQ(services.openUrl("https://example.com"), c.started);
        }
        // How a program ended is known only when it is reaped, so the log is read after this. If
        // nothing started, the wait ends at once.
        ASSERT_TRUE(waitForChildren(services));
        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, platform::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
        // Checked both ways: the case's own fix must be in the line and the other must not. The
        // null test comes first because a string cannot be compared with a null pointer.
        for (const std::string& fix : everyFix)
            EXPECT_EQ(lines[0].text.find(fix) != std::string::npos, c.fix && fix == c.fix) << lines[0].text;
    }
}

}  // namespace
