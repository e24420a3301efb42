#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/SvgLoader.hpp"

using namespace platform;

namespace {

struct ArtCacheTest : ::testing::Test {
    std::filesystem::path dir, disk;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("artcache-" + std::to_string(::getpid()) + "-" + info->name());
        disk = dir / "cache";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path piece(const std::string& name, const std::string& fill) {
        std::ofstream(dir / name) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-675 -870 1350 2400'>"
                                     "<circle cx='100' cy='-200' r='30' fill='"
                                  << fill << "'/><rect x='-300' y='300' width='40' height='20' fill='" << fill
                                  << "'/></svg>";
        return dir / name;
    }
    std::vector<std::filesystem::path> entries() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(disk, ec))
            if (e.path().extension() == ".art") out.push_back(e.path());
        return out;
    }
    // Loads with a fresh cache on the disk folder and waits until its entries are written.
    std::optional<PlacedSprite> loadFresh(const std::filesystem::path& path, std::uint64_t* rasterised) {
        ArtCache art(disk);
        auto p = art.bodyGrid(path, 100);
        art.waitForWrites();
        *rasterised = art.rasterisations();
        return p;
    }
};

void expectSamePiece(const PlacedSprite& a, const PlacedSprite& b) {
    ASSERT_EQ(a.sprite.image->width(), b.sprite.image->width());
    ASSERT_EQ(a.sprite.image->height(), b.sprite.image->height());
    for (int y = 0; y < a.sprite.image->height(); ++y)
        for (int x = 0; x < a.sprite.image->width(); ++x)
            ASSERT_EQ(a.sprite.image->pixel(x, y), b.sprite.image->pixel(x, y)) << x << "," << y;
    EXPECT_FLOAT_EQ(a.placement.x, b.placement.x);
    EXPECT_FLOAT_EQ(a.placement.y, b.placement.y);
    EXPECT_FLOAT_EQ(a.sprite.pivot.x, b.sprite.pivot.x);
    EXPECT_FLOAT_EQ(a.sprite.pixelsPerUnit, b.sprite.pixelsPerUnit);
    EXPECT_EQ(a.sprite.name, b.sprite.name);
}

}  // namespace

TEST_F(ArtCacheTest, ASecondRunFindsTheSamePixelsOnDisk) {
    const auto path = piece("tee.svg", "rgb(90,140,200)");
    ArtCache memoryOnly;
    const auto fresh = memoryOnly.bodyGrid(path, 100);
    ASSERT_TRUE(fresh.has_value());
    std::uint64_t rasterised = 0;
    ASSERT_TRUE(loadFresh(path, &rasterised).has_value());
    EXPECT_EQ(rasterised, 1u);
    ASSERT_EQ(entries().size(), 1u);
    const auto again = loadFresh(path, &rasterised);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(rasterised, 0u);
    expectSamePiece(*again, *fresh);

    ArtCache icons(disk);
    const auto icon = icons.sized(path, 30, 50);
    icons.waitForWrites();
    ArtCache iconsAgain(disk);
    const auto iconAgain = iconsAgain.sized(path, 30, 50);
    ASSERT_TRUE(icon && iconAgain);
    EXPECT_EQ(iconsAgain.rasterisations(), 0u);
    expectSamePiece({*iconAgain, {}}, {*icon, {}});
}

TEST_F(ArtCacheTest, ADamagedOrStaleEntryIsIgnoredAndWrittenAgain) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;  // the entry's bytes
    };
    const Case cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }},
        {"only half a header", [](std::string& b) { b.resize(20); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a pixel changed", [](std::string& b) { b[b.size() - 100] ^= 0x5a; }},
        {"not an entry at all", [](std::string& b) { b[0] = 'X'; }},
        {"made for other bytes (the key in the header differs)", [](std::string& b) { b[8] ^= 1; }},
        {"a wider image claimed", [](std::string& b) { b[16] += 1; }},
        {"bytes appended", [](std::string& b) { b += "more"; }},
    };
    const auto path = piece("skirt.svg", "rgb(200,60,90)");
    ArtCache memoryOnly;
    const auto fresh = memoryOnly.bodyGrid(path, 100);
    ASSERT_TRUE(fresh.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk);
        std::uint64_t rasterised = 0;
        loadFresh(path, &rasterised);
        ASSERT_EQ(entries().size(), 1u);
        const auto entry = entries()[0];
        std::string bytes;
        {
            std::ifstream in(entry, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;

        const auto rebuilt = loadFresh(path, &rasterised);
        ASSERT_TRUE(rebuilt.has_value());
        EXPECT_EQ(rasterised, 1u);
        expectSamePiece(*rebuilt, *fresh);
        const auto trusted = loadFresh(path, &rasterised);  // the entry was written again
        EXPECT_EQ(rasterised, 0u);
        ASSERT_TRUE(trusted.has_value());
        expectSamePiece(*trusted, *fresh);
    }
}

TEST_F(ArtCacheTest, AChangedSvgMisses) {
    const auto path = piece("hat.svg", "rgb(10,200,10)");
    std::uint64_t rasterised = 0;
    loadFresh(path, &rasterised);
    piece("hat.svg", "rgb(200,10,10)");
    const auto changed = loadFresh(path, &rasterised);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(rasterised, 1u);
    const Image& image = *changed->sprite.image;
    EXPECT_EQ(image.pixel(image.width() - 30, 30), (Image::Rgba{200, 10, 10, 255}));
}

TEST_F(ArtCacheTest, PrefetchedArtIsWhatSingleLoadsGiveAndFailuresAreReportedOnLoad) {
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(piece("p" + std::to_string(i) + ".svg", i % 2 ? "gray" : "teal"));
    paths.push_back(dir / "missing.svg");
    ScopedMemorySink log;
    ArtCache art(disk);
    art.prefetchBodyGrid(paths, 100);
    EXPECT_EQ(art.rasterisations(), 13u);  // the missing file was tried too
    EXPECT_FALSE(log->contains("missing.svg", LogLevel::Error));
    ArtCache single;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(paths[i].string());
        const auto prefetched = art.bodyGrid(paths[i], 100);
        const auto loaded = single.bodyGrid(paths[i], 100);
        ASSERT_TRUE(prefetched && loaded);
        expectSamePiece(*prefetched, *loaded);
    }
    EXPECT_EQ(art.rasterisations(), 13u);
    EXPECT_FALSE(art.bodyGrid(paths.back(), 100).has_value());
    EXPECT_TRUE(log->contains("missing.svg", LogLevel::Error));
}

TEST_F(ArtCacheTest, TwoCachesShareNothingInMemory) {
    const auto path = piece("bow.svg", "pink");
    ArtCache first, second;
    ASSERT_TRUE(first.bodyGrid(path, 100).has_value());
    ASSERT_TRUE(second.bodyGrid(path, 100).has_value());
    EXPECT_EQ(first.rasterisations(), 1u);
    EXPECT_EQ(second.rasterisations(), 1u);
}
