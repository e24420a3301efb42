#pragma once
// Storage: where the game keeps its files, and the few file operations it trusts with them.
//
//   platform::Storage storage(platform::Storage::defaultDataDir());
//   storage.ensureFolders();                                  // once at start-up; logs failures
//   storage.writeFileSafely(storage.saveFolder() / "look.json", text);
//   auto bytes = platform::readFileBytes(path, 1 << 20, &why);
//
// The data folder is $XDG_DATA_HOME/dressup, else ~/.local/share/dressup. It holds files/ (saved
// looks, prefs) and cache/ (anything that can be made again). Constructing a Storage touches
// nothing on disk; ensureFolders() creates the folders when the game first needs them.
//
// Each Storage keeps its own fault switch (faults()), which only tests set: writes through that
// Storage fail as asked, while another Storage in the same process, and the free writeFileSafely()
// without a switch, are untouched.
//
// writeFileSafely() never leaves a half-written file: it writes a temporary file beside the target,
// flushes it to disk, renames it over the old file and flushes the folder. When any step fails the
// old file stays as it was, the temporary file is removed, and the failure is logged as an error
// naming the path and the OS error. New files get mode 0666 less the umask.
//
// A file whose last read failed (rememberUnreadable()) is never written over: the next write through
// the same Storage that would replace it first moves it aside to "<name>.unreadable" (numbered
// "<name>.unreadable-N" when that is taken, as unreadableName() picks) and logs where it went, or,
// for a file worth nothing (Unreadable::Discard), deletes it and says so. Should the move fail, the
// write is refused and the file stays. A good read or a removal forgets the mark.
//
// A write that landed but whose folder flush failed returns true: the new file is in place. The
// flush failure is still logged as an error line, since the rename may not survive a power cut.
//
// Temporary files are named ".<name>.tmp-<pid>-<n>"; removeStaleTemporaryFiles() removes those a
// crash left in this storage's folders, and must only run while no other process writes there.
//
// readFileBytes() and removeFile() do not log: they report through `error` (which names the path)
// and the caller decides whether the failure matters, since a missing file is often normal.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// For tests only: makes every safe write that consults it fail at one step as if the OS had
// refused, since tests may run as root, where permission bits stop nothing. A Write fault writes
// half the bytes first, like a disk filling up. The game never sets it.
class StorageFaults {
   public:
    enum class Step { None, Open, Write, Sync, Rename, FolderSync };
    void inject(Step step, int osError) { step_ = step, error_ = osError; }
    void clear() { step_ = Step::None, freeSpace_.reset(); }
    // The OS error `step` is to fail with, or 0.
    int at(Step step) const { return step_ == step && step != Step::None ? error_ : 0; }
    // A nearly full disk with this many bytes free: freeBytesAt() reports it, and a write of more
    // fails with ENOSPC once it has written that much (each write alone; the room does not shrink).
    void limitFreeSpace(std::uint64_t bytes) { freeSpace_ = bytes; }
    std::optional<std::uint64_t> freeSpace() const { return freeSpace_; }

   private:
    Step step_ = Step::None;
    int error_ = 0;
    std::optional<std::uint64_t> freeSpace_;
};

// Replaceable: for files that can be made again (caches) and whose reader checks them. They are
// still written beside the target and renamed over it, but not flushed, so writing many is cheap;
// a power cut may leave an old, empty or partial file, which the reader must refuse.
enum class Durability { Flushed, Replaceable };

// What a write does with a file whose last read failed: keep it under another name, or (for files
// that are only ever a copy of something else, like undo states) delete it.
enum class Unreadable { MoveAside, Discard };

class Storage {
   public:
    explicit Storage(std::filesystem::path dataDir);

    // $XDG_DATA_HOME/dressup when that variable holds an absolute path, else ~/.local/share/dressup.
    static std::filesystem::path defaultDataDir();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path saveFolder() const { return dataDir_ / "files"; }
    std::filesystem::path cacheFolder() const { return dataDir_ / "cache"; }

    // Creates the data, save and cache folders where missing. False (and an error line) on failure.
    bool ensureFolders() const;

    // writeFileSafely() below, failing where this storage's fault switch says.
    bool writeFileSafely(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         Durability durability = Durability::Flushed) const;
    bool writeFileSafely(const std::filesystem::path& target, std::string_view text) const;

    // Marks a file that could not be read or used, so no write through this storage replaces it
    // unseen (see above). Reads are const, so the marks are too.
    void rememberUnreadable(const std::filesystem::path& file, Unreadable what) const;
    // The file was read well, or is gone.
    void forgetUnreadable(const std::filesystem::path& file) const;
    bool isMarkedUnreadable(const std::filesystem::path& file) const;

    // Removes the temporary files an interrupted write left in the data, save, cache and cache/art
    // folders (not below them, nothing else); logs each it could not remove. The number removed.
    std::size_t removeStaleTemporaryFiles() const;

    StorageFaults& faults() { return faults_; }
    const StorageFaults& faults() const { return faults_; }

   private:
    // Before the rename: moves aside or deletes a marked target. False (logged) when it is in the way.
    bool clearTheWay(const std::filesystem::path& target) const;

    std::filesystem::path dataDir_;
    StorageFaults faults_;
    // Behind a pointer so a Storage still moves.
    struct Marks {
        std::mutex mutex;
        std::map<std::filesystem::path, Unreadable> files;
    };
    std::unique_ptr<Marks> marks_ = std::make_unique<Marks>();
};

// The user's home folder: $HOME, else the password database's entry, else the current folder.
std::filesystem::path homeFolder();

// The folder an XDG variable names, when it is set to an absolute path (relative ones are ignored,
// as the XDG base directory rules ask).
std::optional<std::filesystem::path> folderFromEnv(const char* variable);

// `faults`, when given, is the switch a test set to make this write fail.
bool writeFileSafely(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                     Durability durability = Durability::Flushed, const StorageFaults* faults = nullptr);
bool writeFileSafely(const std::filesystem::path& target, std::string_view text,
                     const StorageFaults* faults = nullptr);

// The bytes an unprivileged writer may still use on the filesystem holding `path` (the nearest
// existing folder above it when it does not exist yet), or what `faults` says; none when the OS
// cannot tell.
std::optional<std::uint64_t> freeBytesAt(const std::filesystem::path& path,
                                         const StorageFaults* faults = nullptr);

// The whole file, or nullopt when it cannot be read or holds more than maxBytes (checked on its
// size before reading, and again while reading in case it grows).
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file,
                                                       std::size_t maxBytes, std::string* error = nullptr);

// A free name beside `file` for keeping it as unreadable: "<name>.unreadable", else
// "<name>.unreadable-1" and upwards, so an earlier bad file is never replaced. None when all are taken.
std::optional<std::filesystem::path> unreadableName(const std::filesystem::path& file);

// Whether `name` is one of writeFileSafely()'s temporary file names.
bool isTemporaryFileName(std::string_view name);

// Removes one file. A file that is already gone counts as removed; folders are not removed.
bool removeFile(const std::filesystem::path& file, std::string* error = nullptr);

// Injects a fault into one storage for the lifetime of the object.
class ScopedStorageFault {
   public:
    ScopedStorageFault(Storage& storage, StorageFaults::Step step, int osError) : faults_(storage.faults()) {
        faults_.inject(step, osError);
    }
    ~ScopedStorageFault() { faults_.clear(); }
    ScopedStorageFault(const ScopedStorageFault&) = delete;
    ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;

   private:
    StorageFaults& faults_;
};

}  // namespace platform
