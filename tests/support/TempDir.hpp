/*
 * Owns one directory on disk for the object's lifetime: the constructor creates it empty and the
 * destructor deletes it with its contents.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
   public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test binaries running at once; the counter separates instances
        // within one.
        path_ = std::filesystem::temp_directory_path() /
                ("dressup-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code the removal doesn't throw, which in a destructor would end the
        // process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

   private:
    std::filesystem::path path_;
};

}  // namespace testsupport
