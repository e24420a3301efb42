#pragma once
// DataLock: one game per data folder. Two games on one folder would save over each other's files,
// and one's start-up clean-up would delete the other's temporary files in mid-write.
//
//   int err = 0;
//   auto lock = app::DataLock::take(dataDir, &err);   // before anything in the folder is touched
//   if (!lock) return fail(err);                       // EWOULDBLOCK: another game holds it
//
// The lock is an flock() on "<data>/.lock", held for the life of the object. The system drops it
// when the process ends in any way, so a crash or a kill never locks the player out.
#include <filesystem>
#include <memory>

namespace app {

class DataLock {
   public:
    // The lock, or null with the OS error: EWOULDBLOCK when another game holds it, else why the
    // file could not be made or locked (StartProblems.hpp words it).
    static std::unique_ptr<DataLock> take(const std::filesystem::path& dataDir, int* err);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

   private:
    explicit DataLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
