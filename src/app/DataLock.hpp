#pragma once
// DataLock: one game per data folder. Two games on one folder would save over each other's files,
// and one's start-up clean-up would delete the other's temporary files in mid-write.
//
//   std::string why;
//   auto lock = app::DataLock::take(dataDir, &why);   // before anything in the folder is touched
//   if (!lock) { std::cerr << "dressup: " << why << "\n"; return 1; }
//
// The lock is an flock() on "<data>/.lock", held for the life of the object. The system drops it
// when the process ends in any way, so a crash or a kill never locks the player out.
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class DataLock {
   public:
    // The lock, or null with the one-line reason (another game holds it, or the file cannot be made).
    static std::unique_ptr<DataLock> take(const std::filesystem::path& dataDir, std::string* why);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

   private:
    explicit DataLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
