/*
 * Puts bytes on disk by filling a temporary file next to the target and moving it into place, and
 * reads files back under a size limit. Both the Storage methods and the free functions go through
 * writeSafely(), which runs openTemp(), fillTemp(), an optional hook, then a rename or swap, and
 * for flushed writes a folder sync. Storage supplies clearTheWay() as that hook, so marks left by
 * earlier failed reads are settled just before the target is replaced. The marks sit in one map
 * behind a mutex. Helpers hand OS errors back as values, and the callers turn them into log lines.
 */
#include "platform/system/Storage.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/system/FileErrors.hpp"

namespace platform {
namespace fs = std::filesystem;

namespace {

using Step = StorageFaults::Step;

// The OS error a test asked this step to fail with, or 0.
int injectedFault(const StorageFaults* faults, Step step) { return faults ? faults->at(step) : 0; }

std::string osError(int err) { return osErrorText(err); }

std::string inQuotes(const fs::path& path) { return "\"" + path.string() + "\""; }

// The step that failed and its OS error, kept as a value because later cleanup calls such as
// unlink() may overwrite errno. `step` points at a string literal and is not owned.
struct Failure {
    const char* step;
    int err;
};

// Returns false in every case, so a failing writer can log and return in one statement.
bool reportFailure(const fs::path& target, const Failure& failure) {
    Log::error("storage: could not write " + inQuotes(target) + ": " + failure.step +
               " failed: " + describeWriteError(failure.err, target));
    return false;
}

// A fresh file beside the target, so the final rename stays within one filesystem. The name is
// hidden and unique to this process and call.
int openTemp(const fs::path& target, fs::path& temp, const StorageFaults* faults) {
    // Shared by all threads and all Storage objects; being atomic, it gives two simultaneous
    // writes of the same target different temporary names.
    static std::atomic<unsigned> counter{0};
    // The caller reads errno after a negative result, so the injected error has to be put there
    // just as open() would.
    if (const int err = injectedFault(faults, Step::Open)) {
        errno = err;
        return -1;
    }
    // O_EXCL makes open() fail on a name that exists instead of reusing that file, for instance
    // one left by an earlier process with the same pid. Only EEXIST is worth another number; any
    // other error goes straight back to the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                       std::to_string(::getpid()) + "-" + std::to_string(counter++));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte, going on after short writes. Returns 0 or the OS error.
int writeAll(int fd, std::span<const std::uint8_t> bytes, const StorageFaults* faults) {
    int fault = injectedFault(faults, Step::Write);
    // `limit` is how many bytes really reach the file and `fault` is what gets reported
    // afterwards. With 100 bytes, a Write fault gives a limit of 50. With no Write fault but 80
    // bytes of room, the limit is 80 and the fault ENOSPC; room for exactly 100 lets the write
    // succeed.
    std::size_t limit = fault ? bytes.size() / 2 : bytes.size();
    if (const auto room = faults ? faults->freeSpace() : std::nullopt; room && *room < limit) {
        limit = std::size_t(*room);
        fault = ENOSPC;
    }
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // no progress and no reason: never spin on it
        done += std::size_t(n);
    }
    // Zero unless a fault was set, in which case the part up to `limit` is already in the file.
    return fault;
}

int syncFile(int fd, const StorageFaults* faults) {
    if (const int err = injectedFault(faults, Step::Sync)) return err;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes, flushes and closes the temporary file; the first step that failed, if any.
std::optional<Failure> fillTemp(int fd, std::span<const std::uint8_t> bytes, bool flush,
                                const StorageFaults* faults) {
    // Keeps the earliest failure: the sync is only tried after a complete write, and a close error
    // counts only when nothing failed before it.
    std::optional<Failure> failure;
    if (const int err = writeAll(fd, bytes, faults)) {
        failure = Failure{"writing the temporary file", err};
    } else if (const int syncErr = flush ? syncFile(fd, faults) : 0) {
        failure = Failure{"flushing the temporary file", syncErr};
    }
    // The descriptor is closed on every path. close() may be the first call to report a delayed
    // write error, so its result decides whether the file may be renamed into place.
    if (::close(fd) != 0 && !failure) failure = Failure{"closing the temporary file", errno};
    return failure;
}

std::optional<Failure> renameOver(const fs::path& temp, const fs::path& target, const StorageFaults* faults) {
    if (const int err = injectedFault(faults, Step::Rename)) return Failure{"renaming", err};
    if (::rename(temp.c_str(), target.c_str()) != 0) return Failure{"renaming", errno};
    return std::nullopt;
}

// For a file that is not flushed: swaps the new file with a regular old one and removes the old
// one, which leaves the folder as a rename over it would. ext4 starts writing a file's data to disk
// at once when it is renamed over another (a guard for programs that skip the flush); a file left
// unflushed on purpose need not wait for that. Anything else at the target is renamed over as usual.
std::optional<Failure> swapOver(const fs::path& temp, const fs::path& target, const StorageFaults* faults) {
#ifdef RENAME_EXCHANGE
    // The exchange below does not consult the fault switch, so an injected Rename fault is sent to
    // renameOver(), which reports it.
    if (injectedFault(faults, Step::Rename)) return renameOver(temp, target, faults);
    struct stat info {};
    // lstat() does not follow links, so a symbolic link at the target is not taken for a regular
    // file and is itself replaced by the plain rename. A missing target or a filesystem without
    // RENAME_EXCHANGE also falls through to that rename.
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The new file is in place; what is left under the temporary name is the old one.
        if (::unlink(temp.c_str()) != 0)
            Log::error("storage: wrote " + inQuotes(target) + " but could not remove the old file, now " +
                       inQuotes(temp) + ": " + osError(errno) + "; the next start removes it");
        return std::nullopt;
    }
#endif
    return renameOver(temp, target, faults);
}

// Flushes the folder so the rename itself survives a power cut. Filesystems that cannot flush a
// folder say EINVAL; there is nothing more to do on those.
std::optional<Failure> syncFolder(const fs::path& target, const StorageFaults* faults) {
    if (const int err = injectedFault(faults, Step::FolderSync)) return Failure{"flushing the folder", err};
    // A bare name such as "prefs.json" has an empty parent path, which open() would reject, so the
    // current folder is flushed instead.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure{"opening the folder to flush it", errno};
    // Saved before close(), which may change errno.
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    if (err) return Failure{"flushing the folder", err};
    return std::nullopt;
}

using BeforeRename = std::function<bool()>;

// Carries out one whole write. `beforeRename` may be empty; when it returns false the write is
// abandoned without a further log line. False means the new bytes did not take the target's place.
bool writeSafely(const fs::path& target, std::span<const std::uint8_t> bytes, Durability durability,
                 const StorageFaults* faults, const BeforeRename& beforeRename) {
    const bool flush = durability == Durability::Flushed;
    fs::path temp;
    const int fd = openTemp(target, temp, faults);
    if (fd < 0) return reportFailure(target, {"creating a temporary file", errno});
    auto failure = fillTemp(fd, bytes, flush, faults);
    // The hook runs only once the temporary file is complete, so a full disk or failed flush
    // leaves a marked target where it is.
    if (!failure && beforeRename && !beforeRename()) {
        ::unlink(temp.c_str());
        return false;  // the hook said why
    }
    if (!failure) failure = flush ? renameOver(temp, target, faults) : swapOver(temp, target, faults);
    if (failure) {
        ::unlink(temp.c_str());
        return reportFailure(target, *failure);
    }
    // An unflushed write makes no promise about power cuts, so syncing its folder would only cost
    // time.
    if (!flush) return true;
    // The new file is in place and readers see it; only its survival of a power cut is in doubt.
    if (const auto folderFailure = syncFolder(target, faults))
        Log::error("storage: wrote " + inQuotes(target) + " but " + folderFailure->step +
                   " failed: " + osError(folderFailure->err) + "; the new file may not survive a power cut");
    return true;
}

// Empty text is refused explicitly, since all_of() is true for an empty range.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returning nullopt_t lets readers with any optional result type return this call directly.
// `error` may be null.
std::nullopt_t readFailure(const fs::path& file, const std::string& why, std::string* error) {
    if (error) *error = inQuotes(file) + ": " + why;
    return std::nullopt;
}

std::string tooLarge(std::size_t maxBytes) {
    return "larger than the " + std::to_string(maxBytes) + " bytes allowed";
}

// Reads to the end, refusing to go past maxBytes.
std::optional<std::vector<std::uint8_t>> readAll(int fd, std::size_t maxBytes, const fs::path& file,
                                                 std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 64 * 1024> chunk;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return readFailure(file, osError(errno), error);
        if (n == 0) return bytes;
        // bytes.size() never exceeds maxBytes here, so the subtraction cannot wrap around, whereas
        // a sum could. With a limit of 100000 and 65536 bytes held, a chunk of 34464 still fits
        // and one of 34465 is refused.
        if (std::size_t(n) > maxBytes - bytes.size()) return readFailure(file, tooLarge(maxBytes), error);
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
    }
}

std::optional<std::vector<std::uint8_t>> readOpened(int fd, std::size_t maxBytes, const fs::path& file,
                                                    std::string* error) {
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the file read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return readFailure(file, osError(errno), error);
    if (!S_ISREG(info.st_mode)) return readFailure(file, "not a regular file", error);
    if (std::uintmax_t(info.st_size) > maxBytes) return readFailure(file, tooLarge(maxBytes), error);
    return readAll(fd, maxBytes, file, error);
}

}  // namespace

Storage::Storage(fs::path dataDir) : dataDir_(std::move(dataDir)) {}

fs::path Storage::defaultDataDir() {
    const auto base = folderFromEnv("XDG_DATA_HOME");
    return (base ? *base : homeFolder() / ".local" / "share") / "dressup";
}

bool Storage::ensureFolders() const {
    for (const fs::path& folder : {dataDir_, saveFolder(), cacheFolder()}) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Makes sure the path really is a folder, so that a plain file under that name is reported
        // here rather than by later writes.
        if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            Log::error("storage: could not create the folder " + inQuotes(folder) + ": " +
                       describeWriteError(ec.value(), folder, Written::Folder));
            return false;
        }
    }
    return true;
}

fs::path homeFolder() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::path(".");
}

std::optional<fs::path> folderFromEnv(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
}

bool Storage::writeFileSafely(const fs::path& target, std::span<const std::uint8_t> bytes,
                              Durability durability) const {
    // The hook captures `target` by reference, which is sound because writeSafely() calls it
    // before returning.
    return writeSafely(target, bytes, durability, &faults_, [&] { return clearTheWay(target); });
}

bool Storage::writeFileSafely(const fs::path& target, std::string_view text) const {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFileSafely(target, std::span<const std::uint8_t>(data, text.size()), Durability::Flushed);
}

void Storage::rememberUnreadable(const fs::path& file, Unreadable what) const {
    const std::lock_guard lock(marks_->mutex);
    // Paths are normalised as text only, so "files/./look.json" and "files/look.json" share a
    // mark, but two routes through a symbolic link do not. Marking a file again replaces its
    // earlier kind.
    marks_->files.insert_or_assign(file.lexically_normal(), what);
}

void Storage::forgetUnreadable(const fs::path& file) const {
    const std::lock_guard lock(marks_->mutex);
    marks_->files.erase(file.lexically_normal());
}

bool Storage::isMarkedUnreadable(const fs::path& file) const {
    const std::lock_guard lock(marks_->mutex);
    return marks_->files.count(file.lexically_normal()) != 0;
}

bool Storage::clearTheWay(const fs::path& target) const {
    // Held until return, disk work included, so the mark cannot change between the lookup and its
    // removal. The mutex is not recursive: calling forgetUnreadable() from here would deadlock,
    // hence the direct erase() calls.
    const std::lock_guard lock(marks_->mutex);
    const auto mark = marks_->files.find(target.lexically_normal());
    if (mark == marks_->files.end()) return true;
    std::error_code ec;
    // symlink_status() looks at the link itself, so a dangling link still counts as something in
    // the way.
    if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) {
        marks_->files.erase(mark);  // someone else took it away; nothing to keep
        return true;
    }
    if (mark->second == Unreadable::Discard) {
        if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
            // Copied at once, because building the message may change errno.
            const int err = errno;
            Log::error("storage: did not write " + inQuotes(target) +
                       ": could not delete the unreadable file there: " + describeWriteError(err, target));
            return false;
        }
        Log::info("storage: deleted the unreadable " + inQuotes(target) + " before writing it again");
        marks_->files.erase(mark);
        return true;
    }
    const auto aside = unreadableName(target);
    if (aside && ::rename(target.c_str(), aside->c_str()) == 0) {
        Log::error("storage: moved the unreadable " + inQuotes(target) + " aside to " + inQuotes(*aside) +
                   " before writing over it");
        marks_->files.erase(mark);
        return true;
    }
    const std::string why = aside ? describeWriteError(errno, target) : "no free name";
    Log::error("storage: did not write " + inQuotes(target) +
               ": the unreadable file there could not be moved aside (" + why +
               "), so it is not written over");
    // The mark stays, so the next write to this target tries the move again.
    return false;
}

std::size_t Storage::removeStaleTemporaryFiles() const {
    std::size_t removed = 0;
    for (const fs::path& folder : {dataDir_, saveFolder(), cacheFolder(), cacheFolder() / "art"}) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        // A folder that cannot be opened gives an end iterator, so the loop is skipped and the
        // error is judged after it. A missing folder is normal, as cache/art may not exist yet.
        for (; !ec && it != end; it.increment(ec)) {
            const fs::path& file = it->path();
            // Separate from `ec`, so an entry whose type cannot be read is skipped without ending
            // the scan of the folder.
            std::error_code typeEc;
            if (!isTemporaryFileName(file.filename().string()) || !it->is_regular_file(typeEc)) continue;
            std::string why;
            if (removeFile(file, &why))
                ++removed;
            else
                Log::error("storage: could not remove a temporary file left by an interrupted write: " + why);
        }
        if (ec && ec != std::errc::no_such_file_or_directory)
            Log::error("storage: could not look for temporary files in " + inQuotes(folder) + ": " +
                       ec.message());
    }
    if (removed)
        Log::info("storage: removed " + std::to_string(removed) +
                  " temporary file(s) left by an interrupted write");
    return removed;
}

std::optional<fs::path> unreadableName(const fs::path& file) {
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = file;
        aside += n == 0 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n);
        std::error_code ec;
        // Only a definite "not found" makes a name free; a dangling link or a failed check moves
        // on to the next number.
        if (fs::symlink_status(aside, ec).type() == fs::file_type::not_found) return aside;
    }
    return std::nullopt;
}

bool isTemporaryFileName(std::string_view name) {
    // ".<name>.tmp-<pid>-<n>", as openTemp() makes them.
    const std::size_t tmp = name.rfind(".tmp-");
    // In ".look.json.tmp-412-7" the last ".tmp-" is at 10, leaving "412-7" to be split at its
    // dash. A position below 2 would mean no name between the leading dot and the suffix, as in
    // ".tmp-1-2".
    if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2) return false;
    const std::string_view numbers = name.substr(tmp + 5);
    const std::size_t dash = numbers.find('-');
    return dash != std::string_view::npos && allDigits(numbers.substr(0, dash)) &&
           allDigits(numbers.substr(dash + 1));
}

bool writeFileSafely(const fs::path& target, std::span<const std::uint8_t> bytes, Durability durability,
                     const StorageFaults* faults) {
    // Without a hook, no Storage's marks are consulted: a file marked unreadable is replaced like
    // any other.
    return writeSafely(target, bytes, durability, faults, nullptr);
}

bool writeFileSafely(const fs::path& target, std::string_view text, const StorageFaults* faults) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFileSafely(target, std::span<const std::uint8_t>(data, text.size()), Durability::Flushed,
                           faults);
}

std::optional<std::uint64_t> freeBytesAt(const fs::path& path, const StorageFaults* faults) {
    if (faults && faults->freeSpace()) return faults->freeSpace();
    fs::path at = path;
    // Climbs one parent at a time while the path does not exist: "new/look.json" is tried as
    // given, then as "new", then as ".". Any error but ENOENT, or reaching "." or the root, ends
    // the search.
    for (;;) {
        if (at.empty()) at = ".";
        // f_bavail counts blocks of f_frsize bytes, so 1000 blocks of 4096 are 4096000 bytes. Both
        // are widened to 64 bits before multiplying.
        struct statvfs info {};
        if (::statvfs(at.c_str(), &info) == 0)
            return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
        const fs::path up = at.parent_path();
        if (errno != ENOENT || at == "." || up == at) return std::nullopt;
        at = up;
    }
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& file, std::size_t maxBytes,
                                                       std::string* error) {
    // O_NONBLOCK: opening a FIFO left in the folder must not hang the game; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return readFailure(file, osError(errno), error);
    // readOpened() leaves the descriptor open on success and failure alike, so the one close()
    // below covers both.
    auto bytes = readOpened(fd, maxBytes, file, error);
    ::close(fd);
    return bytes;
}

bool removeFile(const fs::path& file, std::string* error) {
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = inQuotes(file) + ": " + osError(errno);
    return false;
}

}  // namespace platform
