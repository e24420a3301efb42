/*
 * Tests where game data is stored and how files are replaced, read and removed. A typical case
 * lays down an old file, makes one step of a write fail, and then checks three things: the bytes
 * under the target's name, the full listing of the folder, and the log. Most failures are injected
 * into one Storage object for the length of a scope, so those writes must go through that object
 * and not through the free function. Others are real, made with a file size limit, a folder in the
 * way or a pipe. The later tests cover files marked unreadable, leftover temporary files and
 * bounded reading.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/system/FileTestSupport.hpp"
#include "platform/system/Storage.hpp"

namespace {

using namespace file_test;
using platform::LogLevel;
using Step = platform::StorageFaults::Step;
namespace fs = std::filesystem;
using namespace std::string_literals;

// The one error line a failed write must leave: it names the file and the OS error.
void expectOneErrorNaming(platform::MemorySink& log, const fs::path& file, int err) {
    const auto lines = log.lines();
    // Guards the lines[0] below. In a helper it only ends the helper, so the calling test goes on.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // The target's own path is wanted. A temporary name starts with a dot, as in
    // .prefs.json.tmp-123-0, so a message giving just that path would not contain it.
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    // The generic category turns an errno value into the system's text for it.
    EXPECT_NE(lines[0].text.find(std::generic_category().message(err)), std::string::npos) << lines[0].text;
}

// A real short write, even for root: the kernel stops writes past the limit with EFBIG.
class ScopedFileSizeLimit {
   public:
    // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default
    // and the write would never get to return EFBIG. Only the soft limit is lowered, so that a
    // process without privileges can raise it again.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes back first, so no write can meet it with the old signal
    // handler in place.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

   private:
    // Both settings belong to the whole process and affect any file it writes, so the scope of
    // this object should stay as short as possible.
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(StorageDataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME is treated like an unset one, and the path under HOME is
    // used. The folders named here need not exist, since just the path is worked out.
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/dressup"},
        {nullptr, "/home/ann/.local/share/dressup"},
        {"", "/home/ann/.local/share/dressup"},
        {"relative/data", "/home/ann/.local/share/dressup"},
    };
    ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(platform::Storage::defaultDataDir(), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "unset");
    }
}

TEST(StorageFolders, AreCreatedWhenAskedForAndNotBefore) {
    TempDir temp;
    const platform::Storage storage(temp / "deep/data");
    // Building a Storage must not touch the disk; the folders appear with ensureFolders, including
    // the missing parent "deep".
    EXPECT_FALSE(fs::exists(storage.dataDir()));
    ASSERT_TRUE(storage.ensureFolders());
    EXPECT_TRUE(fs::is_directory(temp / "deep/data/files"));
    EXPECT_TRUE(fs::is_directory(temp / "deep/data/cache"));
    EXPECT_EQ(storage.saveFolder(), temp / "deep/data/files");
    EXPECT_EQ(storage.cacheFolder(), temp / "deep/data/cache");
    EXPECT_TRUE(storage.ensureFolders());  // again, with everything there
}

TEST(StorageFolders, AFileInTheWayIsReported) {
    TempDir temp;
    writeRaw(temp / "data", "not a folder");
    platform::ScopedMemorySink log;
    // The path of the data folder is already taken by a plain file, which must be reported and
    // kept, not replaced.
    EXPECT_FALSE(platform::Storage(temp / "data").ensureFolders());
    EXPECT_TRUE(log->contains((temp / "data").string(), LogLevel::Error));
    EXPECT_EQ(readAll(temp / "data"), bytesOf("not a folder"));
}

TEST(SafeWrite, WritesExactlyTheNewBytes) {
    TempDir temp;
    const fs::path file = temp / "look.bin";
    // Zero bytes would cut the data short if it were handled as a C string, and the line ends
    // would change if the file were written as text.
    const std::vector<std::uint8_t> binary{0, 255, '\n', '\r', 0, 7};
    ASSERT_TRUE(platform::writeFileSafely(file, "a much longer first version of the file"));
    ASSERT_TRUE(platform::writeFileSafely(file, binary));
    EXPECT_EQ(readAll(file), binary);  // nothing of the longer old file is left at the end
    // Empty data is a valid write: it leaves an empty file, not the old one and not an error.
    ASSERT_TRUE(platform::writeFileSafely(file, std::string_view()));
    EXPECT_TRUE(readAll(file).empty());
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"look.bin"});
}

TEST(SafeWrite, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        Step step;
        int err;
    };
    // One fault for each step in the order a write takes them: open the temporary file, fill it,
    // flush it, rename it. Up to the rename the old file has not been touched, so failing at any
    // of these must leave it whole.
    const Case cases[] = {
        {"creating the temporary file is refused", Step::Open, EACCES},
        {"the disk fills up halfway", Step::Write, ENOSPC},
        {"flushing to disk fails", Step::Sync, EIO},
        {"the rename is refused", Step::Rename, EPERM},
    };
    // The s suffix makes the length count. Without it the string would end at the NUL, after the
    // 12 characters of "old contents".
    const std::string old = "old contents\0with a NUL and more"s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path file = temp / "prefs.json";
        writeRaw(file, old);
        platform::ScopedMemorySink log;
        platform::Storage storage(temp.path());
        {
            // The fault works on this storage until the end of the block, so the checks that
            // follow run without it.
            platform::ScopedStorageFault fault(storage, c.step, c.err);
            EXPECT_FALSE(storage.writeFileSafely(file, std::string(8192, 'n')));
        }
        EXPECT_EQ(readAll(file), bytesOf(old));
        EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"prefs.json"});
        expectOneErrorNaming(*log, file, c.err);
    }
}

// A file that can be made again is not flushed, but still never shows half written.
TEST(SafeWrite, AReplaceableFileIsRenamedIntoPlaceWithoutFlushing) {
    struct Case {
        const char* what;
        Step step;
        int err;
        bool written;
    };
    // The Sync case shows that the flush is left out: the fault is set, and had the step been
    // taken, the write would have failed. The other faults still fail the write and must leave the
    // old file as it was.
    const Case cases[] = {
        {"nothing fails", Step::None, 0, true},
        {"flushing would fail, but is not asked for", Step::Sync, EIO, true},
        {"creating the temporary file is refused", Step::Open, EACCES, false},
        {"the disk fills up halfway", Step::Write, ENOSPC, false},
        {"the rename is refused", Step::Rename, EPERM, false},
    };
    const std::string fresh(8192, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path file = temp / "piece.art";
        writeRaw(file, "old");
        platform::ScopedMemorySink log;
        platform::Storage storage(temp.path());
        {
            platform::ScopedStorageFault fault(storage, c.step, c.err);
            // The call with a durability is given bytes, so the text is viewed as such without a
            // copy. fresh has to stay alive during the call.
            const auto* data = reinterpret_cast<const std::uint8_t*>(fresh.data());
            EXPECT_EQ(storage.writeFileSafely(file, std::span<const std::uint8_t>(data, fresh.size()),
                                              platform::Durability::Replaceable),
                      c.written);
        }
        EXPECT_EQ(readAll(file), bytesOf(c.written ? fresh : "old"));
        EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"piece.art"});
        // Successful cases are not checked for log lines; a failed one must leave exactly one.
        if (!c.written) expectOneErrorNaming(*log, file, c.err);
    }
}

// Whatever stands at the target, an unflushed write ends as a rename over it would: only the
// target's own name changes, and nothing stays under a temporary name.
TEST(SafeWrite, AReplaceableWriteTouchesOnlyTheTargetsName) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> lay;  // puts something at dir/"piece.art"
        bool written;
        std::vector<std::string> entries;  // of dir afterwards
    };
    const Case cases[] = {
        {"nothing there yet", [](const fs::path&) {}, true, {"piece.art"}},
        {"a file with a second name, which keeps the old bytes",
         [](const fs::path& d) {
             // Two names for the same file. Writing into it in place would change what other.art
             // holds; a rename gives piece.art a new file and leaves the old one to the other
             // name.
             writeRaw(d / "piece.art", "old");
             fs::create_hard_link(d / "piece.art", d / "other.art");
         },
         true,
         {"other.art", "piece.art"}},
        {"a link to a file, which keeps the old bytes",
         [](const fs::path& d) {
             // Opening piece.art for writing would follow the link and overwrite other.art. The
             // rename replaces the link itself, so piece.art must be a plain file afterwards.
             writeRaw(d / "other.art", "old");
             fs::create_symlink("other.art", d / "piece.art");
         },
         true,
         {"other.art", "piece.art"}},
        {"an empty folder, which is not replaced",
         [](const fs::path& d) { fs::create_directory(d / "piece.art"); },
         false,
         {"piece.art"}},
    };
    const std::vector<std::uint8_t> fresh(4096, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        c.lay(temp.path());
        platform::ScopedMemorySink log;
        platform::Storage storage(temp.path());
        EXPECT_EQ(storage.writeFileSafely(temp / "piece.art", fresh, platform::Durability::Replaceable),
                  c.written);
        // The exact listing also shows that no temporary name survived, whether the write
        // succeeded or not.
        EXPECT_EQ(entriesIn(temp.path()), c.entries);
        if (c.written) {
            EXPECT_FALSE(fs::is_symlink(temp / "piece.art"));
            EXPECT_EQ(readAll(temp / "piece.art"), fresh);
            // Present just in the two cases that made a second name, and there it must still hold
            // the old bytes.
            if (fs::exists(temp / "other.art")) {
                EXPECT_EQ(readAll(temp / "other.art"), bytesOf("old"));
            }
            EXPECT_FALSE(log->containsAny("storage"));
        } else {
            EXPECT_TRUE(fs::is_directory(temp / "piece.art"));
            EXPECT_TRUE(log->contains((temp / "piece.art").string(), LogLevel::Error));
        }
    }
}

TEST(SafeWrite, AShortWriteFromTheKernelKeepsTheOldFile) {
    TempDir temp;
    const fs::path file = temp / "look.json";
    writeRaw(file, "old");
    platform::ScopedMemorySink log;
    // Kept outside the block so that the result is judged, and the files are read, after the limit
    // has been lifted.
    bool written = true;
    {
        // With 4096 bytes to write, the kernel takes the first 1000 and refuses the rest with
        // EFBIG. A write that ignored the short count would put a truncated file in place.
        ScopedFileSizeLimit limit(1000);
        written = platform::writeFileSafely(file, std::string(4096, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file), bytesOf("old"));
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"look.json"});
    expectOneErrorNaming(*log, file, EFBIG);
}

TEST(SafeWrite, RealFailuresLeaveEverythingAsItWas) {
    TempDir temp;
    fs::create_directory(temp / "saves");
    writeRaw(temp / "saves/keep.txt", "keep");
    platform::ScopedMemorySink log;
    // A non-empty folder where the file should go: the rename fails, for root too.
    EXPECT_FALSE(platform::writeFileSafely(temp / "saves", "new"));
    EXPECT_EQ(readAll(temp / "saves/keep.txt"), bytesOf("keep"));
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"saves"});
    EXPECT_TRUE(log->contains((temp / "saves").string(), LogLevel::Error));
    // A folder that does not exist is not made up on the way.
    EXPECT_FALSE(platform::writeFileSafely(temp / "missing/look.json", "new"));
    EXPECT_FALSE(fs::exists(temp / "missing"));
    EXPECT_TRUE(log->contains((temp / "missing/look.json").string(), LogLevel::Error));
}

// The new file landed; only the folder flush after the rename failed. That is not a failed write.
TEST(SafeWrite, AFailedFolderFlushAfterTheRenameReportsTheWriteAsDone) {
    TempDir temp;
    const fs::path file = temp / "prefs.json";
    writeRaw(file, "old");
    platform::Storage storage(temp.path());
    platform::ScopedMemorySink log;
    // Stays active to the end of the test, which makes no second write.
    platform::ScopedStorageFault fault(storage, Step::FolderSync, EIO);
    // By the time this step fails the rename has been done and the new bytes are under the
    // target's name. Returning false would make a caller believe the old file was still there.
    EXPECT_TRUE(storage.writeFileSafely(file, "new"));
    EXPECT_EQ(readAll(file), bytesOf("new"));
    EXPECT_EQ(entriesIn(temp.path()), std::vector<std::string>{"prefs.json"});
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("flushing the folder failed"), std::string::npos) << lines[0].text;
    // The message must not read like a failed write, though it is logged as an error.
    EXPECT_EQ(lines[0].text.find("could not write"), std::string::npos) << lines[0].text;
}

// A file whose last read failed is moved aside (or, when worth nothing, deleted) by the write that
// would replace it, and only by that write.
TEST(UnreadableFiles, TheWriteThatWouldReplaceOneKeepsItAside) {
    struct Case {
        const char* what;
        std::function<void(platform::Storage&, const fs::path&)> before;  // after the file is written
        Step fault;                                                       // for the first write
        std::vector<std::string> entries;                                 // after the second write
        const char* asideHolds;                                           // in "look.fun.unreadable"
        const char* logged;
    };
    using platform::Unreadable;
    // Each case marks the file in some way, may make the first write fail, and then writes twice.
    // The listing is the same after both successful writes, because the mark is used up by the
    // first. A null asideHolds or logged means that this check is skipped.
    const Case cases[] = {
        {"moved aside",
         [](auto& s, auto& f) { s.rememberUnreadable(f, Unreadable::MoveAside); },
         Step::None,
         {"look.fun", "look.fun.unreadable"},
         "bad",
         "moved the unreadable"},
        {"an earlier bad file keeps its name",
         [](auto& s, auto& f) {
             // The plain aside name is taken beforehand, so the bad file must go to
             // look.fun.unreadable-1 and the older one keep its content.
             writeRaw(f.string() + ".unreadable", "older");
             s.rememberUnreadable(f, Unreadable::MoveAside);
         },
         Step::None,
         {"look.fun", "look.fun.unreadable", "look.fun.unreadable-1"},
         "older",
         ".unreadable-1"},
        {"deleted",
         [](auto& s, auto& f) { s.rememberUnreadable(f, Unreadable::Discard); },
         Step::None,
         {"look.fun"},
         nullptr,
         "deleted the unreadable"},
        {"read well since",
         [](auto& s, auto& f) {
             // A later good read withdraws the mark, so the write replaces the file without
             // keeping a copy.
             s.rememberUnreadable(f, Unreadable::MoveAside);
             s.forgetUnreadable(f);
         },
         Step::None,
         {"look.fun"},
         nullptr,
         nullptr},
        {"a failed write moves nothing, the next one does",
         [](auto& s, auto& f) { s.rememberUnreadable(f, Unreadable::MoveAside); },
         Step::Open,
         {"look.fun", "look.fun.unreadable"},
         "bad",
         "moved the unreadable"},
        {"marked by another storage",
         [](auto&, auto& f) {
             // The mark lives in the Storage object that was told about it. Another one for the
             // same folder knows nothing of it and replaces the file as usual.
             platform::Storage(f.parent_path()).rememberUnreadable(f, Unreadable::MoveAside);
         },
         Step::None,
         {"look.fun"},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path file = temp / "look.fun";
        writeRaw(file, "bad");
        platform::Storage storage(temp.path());
        c.before(storage, file);
        platform::ScopedMemorySink log;
        // With the Open fault no temporary file can be made, so the bad file must stay under its
        // own name. The mark has to survive this, since the next write is the one expected to move
        // it.
        if (c.fault != Step::None) {
            platform::ScopedStorageFault fault(storage, c.fault, EACCES);
            EXPECT_FALSE(storage.writeFileSafely(file, "first"));
            EXPECT_EQ(readAll(file), bytesOf("bad")) << "nothing moved for a write that did not happen";
        }
        ASSERT_TRUE(storage.writeFileSafely(file, "new"));
        EXPECT_EQ(readAll(file), bytesOf("new"));
        EXPECT_EQ(entriesIn(temp.path()), c.entries);
        if (c.asideHolds) {
            EXPECT_EQ(readAll(temp / "look.fun.unreadable"), bytesOf(c.asideHolds));
        }
        if (c.logged) {
            EXPECT_TRUE(log->containsAny(c.logged)) << c.logged;
        }
        // The successful write clears the mark. Were it left set, the next write would move the
        // good file aside as well.
        EXPECT_FALSE(storage.isMarkedUnreadable(file));
        ASSERT_TRUE(storage.writeFileSafely(file, "newer"));
        EXPECT_EQ(entriesIn(temp.path()), c.entries) << "only the first write after the failed read moves it";
    }
}

TEST(UnreadableFiles, OneThatCannotBeMovedAsideIsNotWrittenOver) {
    TempDir temp;
    const fs::path file = temp / "look.fun";
    writeRaw(file, "bad");
    // The names run from .unreadable, for n = 0, to .unreadable-999, which makes 1000.
    for (int n = 0; n < 1000; ++n)  // every name the aside file could take is taken
        writeRaw(file.string() + (n ? ".unreadable-" + std::to_string(n) : ".unreadable"), "older");
    platform::Storage storage(temp.path());
    storage.rememberUnreadable(file, platform::Unreadable::MoveAside);
    platform::ScopedMemorySink log;
    EXPECT_FALSE(storage.writeFileSafely(file, "new"));
    EXPECT_EQ(readAll(file), bytesOf("bad"));
    // The 1000 older files and look.fun itself.
    EXPECT_EQ(entriesIn(temp.path()).size(), 1001u) << "no temporary file is left";
    EXPECT_TRUE(log->contains("could not be moved aside (no free name)", LogLevel::Error));
    EXPECT_TRUE(storage.isMarkedUnreadable(file)) << "the next write tries again";
}

TEST(StaleTemporaryFiles, OnlyThoseOfInterruptedWritesInTheStorageFoldersGo) {
    struct Case {
        const char* file;
        bool removed;
    };
    // A name counts as a leftover when it starts with a dot and ends in .tmp-, a number, a dash
    // and another number; .tmp-12 and .tmp-12-x fall short. The places searched are the data
    // folder, files, cache and the folders directly inside cache, so cache/art is covered, but
    // cache/art/deeper and elsewhere are not.
    const Case cases[] = {
        {".prefs.json.tmp-123-0", true},
        {"files/.3player.fun.tmp-99999-41", true},
        {"cache/.share.png.tmp-1-2", true},
        {"cache/art/.tee.art.tmp-7-0", true},
        {"prefs.json", false},
        {"files/3player.fun", false},
        {"files/.3player.fun.tmp-", false},
        {"files/.3player.fun.tmp-12", false},
        {"files/.3player.fun.tmp-12-x", false},
        {"files/3player.fun.tmp-12-3", false},
        {"cache/art/deeper/.tee.art.tmp-7-0", false},
        {"elsewhere/.look.tmp-1-1", false},
    };
    TempDir temp;
    platform::Storage storage(temp / "data");
    ASSERT_TRUE(storage.ensureFolders());
    // These are not made by ensureFolders, and writing a file does not create its folder, so they
    // must exist before the files are laid down.
    for (const char* folder : {"cache/art/deeper", "elsewhere"})
        fs::create_directories(temp / "data" / folder);
    for (const Case& c : cases) writeRaw(temp / "data" / c.file, "x");
    // Its name fits the pattern and it lies in a searched place, so being a folder is the one
    // thing that keeps it.
    fs::create_directory(temp / "data/files/.folder.tmp-1-1");
    platform::ScopedMemorySink log;
    // The first four cases are the ones to go; the folder must not be counted.
    EXPECT_EQ(storage.removeStaleTemporaryFiles(), 4u);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(temp / "data" / c.file), !c.removed) << c.file;
    EXPECT_TRUE(fs::is_directory(temp / "data/files/.folder.tmp-1-1")) << "folders are not removed";
    EXPECT_FALSE(log->contains("", LogLevel::Error));
}

TEST(ReadFileBytes, ReadsUpToTheLimitAndRefusesMore) {
    TempDir temp;
    // Twelve bytes, starting with a NUL that the s suffix keeps from ending the string.
    const std::string content = "\0\1 binary \xff\n"s;
    writeRaw(temp / "file", content);
    struct Case {
        std::size_t maxBytes;
        bool accepted;
    };
    // The limit is inclusive: 12 bytes pass with limits of 12 and 112 and are refused with 11 and
    // 0.
    const Case cases[] = {
        {content.size(), true}, {content.size() + 100, true}, {content.size() - 1, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        std::string error;
        const auto bytes = platform::readFileBytes(temp / "file", c.maxBytes, &error);
        // Ends the test on a mismatch, so *bytes below is never read from an empty result.
        ASSERT_EQ(bytes.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(*bytes, bytesOf(content));
        } else {
            EXPECT_NE(error.find((temp / "file").string()), std::string::npos) << error;
        }
    }
}

TEST(ReadFileBytes, RefusesAHugeFileWithoutLoadingIt) {
    // A sparse file that claims a terabyte: loading it before checking would run out of memory.
    TempDir temp;
    writeRaw(temp / "huge", "");
    std::error_code ec;
    // 2^40 bytes are claimed, but growing a file this way normally takes up no disk space. A
    // filesystem that refuses such a size causes a skip and not a failure.
    fs::resize_file(temp / "huge", std::uintmax_t(1) << 40, ec);
    if (ec) GTEST_SKIP() << "this filesystem has no sparse files: " << ec.message();
    std::string error;
    // The limit is 1 MiB, and the error must give the size as the reason, not a failed read.
    EXPECT_FALSE(platform::readFileBytes(temp / "huge", 1 << 20, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(ReadFileBytes, ReportsWhatCannotBeRead) {
    TempDir temp;
    fs::create_directory(temp / "folder");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here ever does.
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);  // must not hang waiting for a writer
    // The name "missing" is never created; the other two exist but are not regular files. In each
    // case the error has to give the full path.
    for (const char* name : {"missing", "folder", "fifo"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(platform::readFileBytes(temp / name, 1024, &error));
        EXPECT_NE(error.find((temp / name).string()), std::string::npos) << error;
    }
}

TEST(RemoveFile, RemovesFilesOnlyAndCountsAMissingFileAsRemoved) {
    TempDir temp;
    writeRaw(temp / "old.json", "x");
    EXPECT_TRUE(platform::removeFile(temp / "old.json"));
    EXPECT_FALSE(fs::exists(temp / "old.json"));
    // The file is already gone, and the call still succeeds: what counts is that nothing is there
    // afterwards, so callers need not check first.
    EXPECT_TRUE(platform::removeFile(temp / "old.json"));

    fs::create_directory(temp / "folder");
    // The file inside shows whether the refused call deleted any of the folder's contents.
    writeRaw(temp / "folder/inside", "x");
    std::string error;
    EXPECT_FALSE(platform::removeFile(temp / "folder", &error));
    EXPECT_NE(error.find((temp / "folder").string()), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(temp / "folder/inside"));
}

}  // namespace
