// The data-file rule, as the monkey runs it after every action: a file read back once is skipped
// only while it stays as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/StageChecks.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

TEST(DataFilesRule, AFileWrittenAgainAfterItReadBackIsReadAgain) {
    testsupport::TempDir dir;
    const fs::path prefs = dir / "prefs.json";
    const auto write = [&](const std::string& text, int secondsLater) {
        std::ofstream(prefs, std::ios::binary) << text;
        fs::last_write_time(prefs, fs::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
    };
    app::DataFilesRead read;
    write("{}", 0);
    ASSERT_EQ(app::checkDataFiles(dir.path(), {}, &read), "");
    struct Case {
        const char* what;
        std::string text;
        int secondsLater;
    };
    // Each damage comes after a good read of the same file.
    for (const Case& c : {Case{"longer", "{\"a\":", 2}, Case{"the same size, written later", "{x", 4}}) {
        SCOPED_TRACE(c.what);
        write(c.text, c.secondsLater);
        EXPECT_NE(app::checkDataFiles(dir.path(), {}, &read).find("does not read back"), std::string::npos);
        write("{}", c.secondsLater + 1);
        EXPECT_EQ(app::checkDataFiles(dir.path(), {}, &read), "");
    }
}
