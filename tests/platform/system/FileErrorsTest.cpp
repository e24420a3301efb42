#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/system/FileErrors.hpp"
#include "platform/system/FileTestSupport.hpp"
#include "platform/system/Storage.hpp"

namespace {

using namespace file_test;
using platform::LogLevel;
using Step = platform::StorageFaults::Step;
namespace fs = std::filesystem;

// Every fix names a command or an action of its own; a line must hold its own and no other.
const std::vector<std::string> kEveryFix = {"chmod u+w", "chown",    "chattr", "findmnt",
                                            "df -h",     "quota -s", "dmesg",  "move it away"};

void expectOnlyFix(const std::string& line, const char* fix) {
    for (const std::string& other : kEveryFix) {
        if (fix && other == fix)
            EXPECT_NE(line.find(other), std::string::npos) << "missing \"" << other << "\": " << line;
        else
            EXPECT_EQ(line.find(other), std::string::npos) << "wrong hint \"" << other << "\": " << line;
    }
}

// A failed write says what the player can do about that cause, in the folder it failed in.
TEST(WriteErrorFixes, AFailedWriteNamesTheFixForItsCause) {
    struct Case {
        int err;
        Step step;
        const char* fix;  // null: nothing to do about it
    };
    const Case cases[] = {
        {EACCES, Step::Open, "chmod u+w"}, {EPERM, Step::Rename, "chattr"},  {EROFS, Step::Open, "findmnt"},
        {ENOSPC, Step::Write, "df -h"},    {EDQUOT, Step::Sync, "quota -s"}, {EIO, Step::Sync, "dmesg"},
        {EINTR, Step::Rename, nullptr},    {EMFILE, Step::Open, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.err));
        TempDir temp;
        platform::Storage storage(temp.path());
        ASSERT_TRUE(storage.ensureFolders());
        const fs::path file = storage.saveFolder() / "0player.fun";
        platform::ScopedMemorySink log;
        platform::ScopedStorageFault fault(storage, c.step, c.err);
        EXPECT_FALSE(storage.writeFileSafely(file, "look"));
        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0].text;
        EXPECT_NE(line.find(platform::osErrorText(c.err)), std::string::npos) << line;
        expectOnlyFix(line, c.fix);
        if (c.fix) {
            // The fix names the folder the file goes into, where the permission or the space is missing.
            const std::string fix = line.substr(line.find(platform::osErrorText(c.err)));
            EXPECT_NE(fix.find("\"" + storage.saveFolder().string() + "\""), std::string::npos) << line;
        } else {
            EXPECT_EQ(line.substr(line.size() - platform::osErrorText(c.err).size()),
                      platform::osErrorText(c.err))
                << "ends with the OS's words: " << line;
        }
    }
}

// What stands in the way is named: a file where a folder should be, a folder where a file should be.
TEST(WriteErrorFixes, NameWhatStandsInTheWay) {
    struct Case {
        const char* what;
        const char* fileToMake;    // under the temp folder, made before
        const char* folderToMake;  // under the temp folder, made before (with something in it)
        const char* target;
        platform::Written written;
        int err;
        const char* named;  // null: no fix
    };
    using W = platform::Written;
    const Case cases[] = {
        {"a file for the data folder", "data", nullptr, "data", W::Folder, ENOTDIR, "data"},
        {"a file above the data folder", "data", nullptr, "data/files", W::Folder, ENOTDIR, "data"},
        {"a file above a file", "files", nullptr, "files/look.fun", W::File, ENOTDIR, "files"},
        {"a folder for a file", nullptr, "look.fun", "look.fun", W::File, EISDIR, "look.fun"},
        {"a full folder for a file", nullptr, "look.fun", "look.fun", W::File, ENOTEMPTY, "look.fun"},
        {"a file being written over, which is no fault", "look.fun", nullptr, "look.fun", W::File, EEXIST,
         nullptr},
        {"nothing there at all", nullptr, nullptr, "files/look.fun", W::File, ENOTDIR, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        if (c.fileToMake) writeRaw(temp / c.fileToMake, "x");
        if (c.folderToMake) {
            fs::create_directories(temp / c.folderToMake);
            writeRaw(temp / c.folderToMake / "inside", "x");
        }
        const std::string fix = platform::writeErrorFix(c.err, temp / c.target, c.written);
        if (!c.named) {
            EXPECT_EQ(fix, "");
            continue;
        }
        EXPECT_NE(fix.find("\"" + (temp / c.named).string() + "\""), std::string::npos) << fix;
        const bool fileInWay = c.fileToMake != nullptr;
        EXPECT_NE(
            fix.find(fileInWay ? "is a file where a folder should be" : "is a folder where a file should be"),
            std::string::npos)
            << fix;
    }
}

// A folder not yet made is refused by the nearest one above it that is there.
TEST(WriteErrorFixes, AFolderNotYetMadeNamesTheFolderAboveThatRefused) {
    TempDir temp;
    fs::create_directories(temp / "home");
    const std::string fix =
        platform::writeErrorFix(EACCES, temp / "home/a/b/dressup", platform::Written::Folder);
    EXPECT_NE(fix.find("chmod u+w \"" + (temp / "home").string() + "\""), std::string::npos) << fix;
    EXPECT_EQ(platform::nearestExisting(temp / "home/a/b"), temp / "home");
    EXPECT_EQ(platform::nearestExisting(temp / "home"), temp / "home");
}

// chmod is the owner's: a folder of someone else's must be taken over first.
TEST(WriteErrorFixes, AFolderOfAnotherUserIsToBeTakenOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    TempDir temp;
    fs::create_directories(temp / "theirs");
    ASSERT_EQ(::chown((temp / "theirs").c_str(), 65534, 65534), 0);
    const std::string fix = platform::writeErrorFix(EACCES, temp / "theirs/look.fun");
    EXPECT_NE(fix.find("belongs to another user"), std::string::npos) << fix;
    EXPECT_NE(fix.find("sudo chown \"$USER\" \"" + (temp / "theirs").string() + "\""), std::string::npos)
        << fix;
    EXPECT_EQ(fix.find("chmod"), std::string::npos) << fix;
}

TEST(WriteErrorFixes, AFolderThatCannotBeMadeSaysWhy) {
    TempDir temp;
    writeRaw(temp / "data", "not a folder");
    platform::ScopedMemorySink log;
    EXPECT_FALSE(platform::Storage(temp / "data").ensureFolders());
    EXPECT_TRUE(
        log->contains("\"" + (temp / "data").string() + "\" is a file where a folder should be: move it away",
                      LogLevel::Error));
}

}  // namespace
