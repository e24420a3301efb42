// The save card's decoded portraits belong to one engine: two games in one process each decode,
// keep and report their own, and a file that changes is seen anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Png.hpp"
#include "saving/SlotPortraits.hpp"
#include "support/InflatingPng.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> portraitOfWidth(int width) {
    return platform::encodePng(platform::Image(width, 3));
}

std::size_t reportsOf(const platform::MemorySink& log, const std::string& path) {
    const auto lines = log.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.level == platform::LogLevel::Error && l.text.find(path) != std::string::npos;
    }));
}

TEST(SlotPortraits, EachEngineKeepsAndReportsItsOwn) {
    testsupport::TempDir dir;
    const fs::path damaged = dir.path() / "files0.png", good = dir.path() / "files1.png";
    writeBytes(damaged, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 'n', 'o'});
    writeBytes(good, portraitOfWidth(4));
    platform::Engine first, second;
    platform::ScopedMemorySink log;

    struct Step {
        platform::Engine* engine;
        const char* what;
        std::size_t reportsAfter;  // of the damaged portrait, all engines together
    };
    const Step steps[] = {
        {&first, "the first engine meets the damaged portrait", 1},
        {&first, "and knows it already", 1},
        {&second, "the second engine has seen nothing of it", 2},
        {&second, "and then knows it too", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        auto& portraits = game::SlotPortraits::of(*s.engine);
        EXPECT_FALSE(portraits.at(damaged.string()));
        EXPECT_EQ(reportsOf(*log, damaged.string()), s.reportsAfter);
        auto shown = portraits.at(good.string());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->image->width(), 4);
    }
    EXPECT_NE(&game::SlotPortraits::of(first), &game::SlotPortraits::of(second));
}

TEST(SlotPortraits, AFileWrittenAgainIsDecodedAgain) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "files0.png";
    platform::Engine engine;
    auto& portraits = game::SlotPortraits::of(engine);
    writeBytes(file, portraitOfWidth(4));
    ASSERT_TRUE(portraits.at(file.string()));
    // Another look saved over it: another size, so the file's state differs even within one tick.
    writeBytes(file, portraitOfWidth(6));
    auto shown = portraits.at(file.string());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image->width(), 6);
    fs::remove(file);
    EXPECT_FALSE(portraits.at(file.string())) << "a deleted portrait is not shown from memory";
}

// A portrait within the size limits whose data inflates to 15 GiB once held the save card for
// half a minute: it is refused as damaged at once, and said so once however often the page shows.
TEST(SlotPortraits, APortraitInflatingPastItsHeaderIsRefusedAtOnceAndReportedOnce) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "files4.png";
    writeBytes(file, testsupport::pngInflatingTo(2048, 2048, 15 * 1024));
    ASSERT_LT(fs::file_size(file), game::kMaxPortraitBytes);
    platform::Engine engine;
    auto& portraits = game::SlotPortraits::of(engine);
    platform::ScopedMemorySink log;
    const auto start = std::chrono::steady_clock::now();
    for (int shown = 0; shown < 3; ++shown) EXPECT_FALSE(portraits.at(file.string()));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    EXPECT_EQ(reportsOf(*log, file.string()), 1u);
    EXPECT_TRUE(log->contains("follow what its header promises", platform::LogLevel::Error));
}

}  // namespace
