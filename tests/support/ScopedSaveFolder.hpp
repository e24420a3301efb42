#pragma once
// Points the save files at a folder of the test's own, and back at the run's folder afterwards.
#include <filesystem>
#include <string>

#include "saving/SaveFiles.hpp"

namespace testsupport {

class ScopedSaveFolder {
   public:
    explicit ScopedSaveFolder(const std::filesystem::path& folder) : previous_(game::SaveFolder::path()) {
        std::filesystem::create_directories(folder);
        game::SaveFolder::set(folder);
    }
    ~ScopedSaveFolder() { game::SaveFolder::set(previous_); }
    ScopedSaveFolder(const ScopedSaveFolder&) = delete;
    ScopedSaveFolder& operator=(const ScopedSaveFolder&) = delete;

   private:
    std::string previous_;
};

}  // namespace testsupport
