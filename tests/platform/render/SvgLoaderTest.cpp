/*
 * Turns small SVG texts into art through an ArtCache and checks where the result sits, how large
 * it is and which pixels it holds. Most tests write their files into a temporary folder, ask for
 * them with bodyGrid or sized, and then look inside the returned image. Reading rasterisations()
 * before and after a request tells an answer from the cache apart from fresh work. Files that
 * cannot be used must give an empty result and an error line, which a memory sink catches.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/WorkPool.hpp"
#include "platform/render/ArtCache.hpp"

using namespace platform;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty cache.
struct SvgLoaderTest : ::testing::Test {
    std::filesystem::path dir;
    // Declared before `art`, which takes it at construction; members are destroyed in reverse, so
    // the pool also outlives the cache.
    WorkPool pool{1};
    ArtCache art{pool};  // memory only: the disk cache has tests of its own
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs side by side, and tests within one run, out
        // of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("svgloader-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // A piece on the body-grid canvas: SVG (100 x, -100 y) is world (x, y).
    std::filesystem::path bodyGridFile(const std::string& name, const std::string& shapes) {
        return write(name,
                     "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-675 -870 1350 2400' width='1350' "
                     "height='2400'>" +
                         shapes + "</svg>");
    }
};

}  // namespace

TEST_F(SvgLoaderTest, APieceComesBackWhereItWasDrawn) {
    struct Case {
        const char* what;
        std::string shapes;
        float ppu;
        Vec2 placement;
        float width;  // pixels
    };
    // Widths follow from the shapes: a radius of 20 is 40 SVG units across, 40 pixels at 100 per
    // unit and 20 at 50. The square spans x -280 to -220 and y 370 to 430, so its centre (-250,
    // 400) is world (-2.5, -4); half of the 10-wide stroke lies outside each edge, making 60 into
    // 70.
    const Case cases[] = {
        {"a circle at (1, 2)", "<circle cx='100' cy='-200' r='20' fill='#808080'/>", 100, {1, 2}, 40},
        {"the same circle at half resolution",
         "<circle cx='100' cy='-200' r='20' fill='#808080'/>",
         50,
         {1, 2},
         20},
        {"a stroked square at (-2.5, -4)",
         "<rect x='-280' y='370' width='60' height='60' fill='none' stroke='black' stroke-width='10'/>",
         100,
         {-2.5f, -4},
         70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = bodyGridFile("piece.svg", c.shapes);
        // Each case rewrites the same piece.svg, and the first and third also share a resolution,
        // so an image kept from an earlier case must not answer.
        art.clearMemory();
        auto piece = art.bodyGrid(path, c.ppu);
        ASSERT_TRUE(piece.has_value());
        // One pixel in world units: 0.01 at 100 pixels per unit, 0.02 at 50.
        const float pixel = 1 / c.ppu;
        EXPECT_NEAR(piece->placement.x, c.placement.x, pixel);
        EXPECT_NEAR(piece->placement.y, c.placement.y, pixel);
        const Sprite& s = piece->sprite;
        EXPECT_NEAR(s.image->width(), c.width, 2);
        EXPECT_NEAR(s.image->height(), c.width, 2);
        EXPECT_FLOAT_EQ(s.pixelsPerUnit, c.ppu);
        // The pivot is in pixels, at the middle of the cropped image, so the placement is where
        // the shape's centre goes.
        EXPECT_FLOAT_EQ(s.pivot.x, s.image->width() / 2.f);
        // Cropped to what is drawn: the edges touch ink.
        int inkOnLeftColumn = 0;
        for (int y = 0; y < s.image->height(); ++y) inkOnLeftColumn += s.image->pixel(0, y).a > 0;
        EXPECT_GT(inkOnLeftColumn, 0);
    }
}

TEST_F(SvgLoaderTest, GreyArtKeepsItsGreyAndTheCacheSkipsRework) {
    const auto path =
        bodyGridFile("hair.svg", "<rect x='-50' y='-50' width='100' height='100' fill='rgb(160,160,160)'/>");
    auto first = art.bodyGrid(path, 100);
    ASSERT_TRUE(first.has_value());
    // Pixel (50, 50) lies deep inside the square, away from blended edges, so the colour must
    // match exactly.
    EXPECT_EQ(first->sprite.image->pixel(50, 50), (Image::Rgba{160, 160, 160, 255}));
    const auto rasterised = art.rasterisations();
    auto again = art.bodyGrid(path, 100);
    ASSERT_TRUE(again.has_value());
    // Compares the handles, not the pixels: the second answer has to share the first one's image.
    EXPECT_EQ(again->sprite.image, first->sprite.image);
    EXPECT_EQ(art.rasterisations(), rasterised);
    auto otherSize = art.bodyGrid(path, 50);
    ASSERT_TRUE(otherSize.has_value());
    // Resolution is part of what the cache looks up, so the same file at another size costs
    // exactly one more rasterisation.
    EXPECT_EQ(art.rasterisations(), rasterised + 1);
}

TEST_F(SvgLoaderTest, SizedArtFitsTheBoxKeepingItsAspect) {
    // A 2:1 canvas filled red, asked for 40x40: 40x20 of red centred between transparent bands.
    const auto path = write("icon.svg",
                            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
                            "<rect width='200' height='100' fill='red'/></svg>");
    // The scale is the smaller of 40/200 and 40/100, so 0.2: red fills rows 10 to 29, with 10
    // clear rows above and below. Column 0 at row 11 proves that the full width is used.
    auto icon = art.sized(path, 40, 40);
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->image->width(), 40);
    ASSERT_EQ(icon->image->height(), 40);
    EXPECT_EQ(icon->image->pixel(20, 5).a, 0);
    EXPECT_EQ(icon->image->pixel(20, 20), (Image::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(icon->image->pixel(0, 11), (Image::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(icon->image->pixel(20, 35).a, 0);
    const auto rasterised = art.rasterisations();
    EXPECT_EQ(art.sized(path, 40, 40)->image, icon->image);
    EXPECT_EQ(art.rasterisations(), rasterised);
}

TEST_F(SvgLoaderTest, BrokenArtIsReportedOnceByNameAndGivesNothing) {
    struct Case {
        const char* what;
        std::string file;
        const char* contents;  // null: the file is not written
        bool unreadable;       // also fails as sized art (an empty canvas is a fine icon)
    };
    const Case cases[] = {
        {"missing", "missing.svg", nullptr, true},
        {"not SVG at all", "garbage.svg", "this is not an svg \x01\x02", true},
        {"cut off half way", "truncated.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect", true},
        {"draws nothing", "empty.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-675 -870 1350 2400'></svg>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = c.contents ? write(c.file, c.contents) : dir / c.file;
        // A new sink for each case, so the counts below hold only that case's lines.
        ScopedMemorySink log;
        EXPECT_FALSE(art.bodyGrid(path, 100).has_value());
        // Not equal means opposite here: sized art must succeed just when the file is readable.
        EXPECT_NE(art.sized(path, 16, 16).has_value(), c.unreadable);
        int errors = 0;
        for (const auto& line : log->lines()) errors += line.level == LogLevel::Error;
        // Both calls log an error for an unreadable file; for the empty canvas only bodyGrid does,
        // having nothing to crop to.
        EXPECT_EQ(errors, c.unreadable ? 2 : 1);
        EXPECT_TRUE(log->contains(c.file, LogLevel::Error));
    }
}
