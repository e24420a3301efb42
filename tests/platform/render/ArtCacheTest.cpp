/*
 * Checks ArtCache through its public calls, using small SVG files written into a temporary folder
 * of each test. Results are compared pixel by pixel with those of a cache that was given no disk
 * folder and so has to rasterise, while rasterisations() tells a piece drawn anew from one read
 * back. The disk tests run in the same rhythm: load once to fill the folder, change its files or
 * the conditions for writing, then load through a new cache and look at pixels, counters, files
 * and log lines. Writes happen on the shared pool, so a test calls waitForWrites() or ends the
 * cache before it counts files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/WorkPool.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/ArtEntry.hpp"
#include "platform/system/Storage.hpp"

using namespace platform;

namespace {

struct ArtCacheTest : ::testing::Test {
    // Caches are made inside the test bodies, so they are gone before the fixture destroys this
    // pool.
    WorkPool pool{3};  // an engine's pool on a four-core machine; every cache of a test shares it
    std::filesystem::path dir, disk;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests apart when several processes run them at once.
        dir = std::filesystem::temp_directory_path() /
              ("artcache-" + std::to_string(::getpid()) + "-" + info->name());
        // The cache folder is named here but not created: the first cache that writes has to make
        // it, and entries() must cope with its absence.
        disk = dir / "cache";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes the file and returns its path. The stream is a temporary, closed at the end of its
    // statement, so the SVG is whole on return. Calling again with the same name replaces the
    // contents. The circle spans x 70 to 130 and y -230 to -170, the rectangle x -300 to -260 and
    // y 300 to 320, so the drawing covers 430 by 550 units of a much larger view box.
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
        // With the error code, a folder that does not exist gives an empty list where the plain
        // form would throw. The order of the paths is unspecified, so callers take the first one
        // just when there is a single entry.
        for (const auto& e : std::filesystem::directory_iterator(disk, ec))
            if (e.path().extension() == ".art") out.push_back(e.path());
        return out;
    }
    // Loads with a fresh cache on the disk folder and waits until its entries are written.
    std::optional<PlacedSprite> loadFresh(const std::filesystem::path& path, std::uint64_t* rasterised) {
        // A new cache has nothing in memory, so its counter tells where the piece came from: 1
        // when it was rasterised, 0 when the disk had it. The sprite is used after this cache is
        // gone and so must keep its image alive itself.
        ArtCache art(pool, disk);
        auto p = art.bodyGrid(path, 100);
        // Without the wait, a caller could list or change the folder while the entry is still
        // being written.
        art.waitForWrites();
        *rasterised = art.rasterisations();
        return p;
    }
};

// Compares two pieces exactly in their pixels and within float rounding in the fields checked
// below. An ASSERT here ends this helper, not the calling test, which goes on with the failure
// recorded.
void expectSamePiece(const PlacedSprite& a, const PlacedSprite& b) {
    // The sizes come first because the loops take their bounds from `a` alone and would read
    // outside a smaller `b`.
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
    ArtCache memoryOnly(pool);
    const auto fresh = memoryOnly.bodyGrid(path, 100);
    ASSERT_TRUE(fresh.has_value());
    // The first load finds no entry and counts 1; the second, with a cache that shares just the
    // folder, must count 0.
    std::uint64_t rasterised = 0;
    ASSERT_TRUE(loadFresh(path, &rasterised).has_value());
    EXPECT_EQ(rasterised, 1u);
    ASSERT_EQ(entries().size(), 1u);
    const auto again = loadFresh(path, &rasterised);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(rasterised, 0u);
    expectSamePiece(*again, *fresh);

    // The same file at an icon size is a separate case: the body-grid entry already on disk must
    // not be taken for it, and expectSamePiece would not notice since both icons would be equally
    // wrong in that event.
    ArtCache icons(pool, disk);
    const auto icon = icons.sized(path, 30, 50);
    icons.waitForWrites();
    ArtCache iconsAgain(pool, disk);
    const auto iconAgain = iconsAgain.sized(path, 30, 50);
    ASSERT_TRUE(icon && iconAgain);
    EXPECT_EQ(iconsAgain.rasterisations(), 0u);
    // sized() gives a sprite without a placement, so both sides are wrapped with the same zero
    // placement to use the common comparison.
    expectSamePiece({*iconAgain, {}}, {*icon, {}});
}

TEST_F(ArtCacheTest, ADamagedOrStaleEntryIsIgnoredAndWrittenAgain) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;  // the entry's bytes
        const char* logged;                        // why the error line says it was not used
    };
    // The offsets follow the entry's layout: byte 0 begins the mark, byte 7 holds the layout
    // number, byte 8 begins the key, byte 16 is the low byte of the width, and pixels start at 56.
    // A cut to 20 bytes therefore ends inside the header. One more column claimed asks for height
    // x 4 bytes the file does not have, which is why that row reads as cut short and not as a
    // checksum error.
    const Case cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, "cut short"},
        {"only half a header", [](std::string& b) { b.resize(20); }, "cut short"},
        {"empty", [](std::string& b) { b.clear(); }, "empty"},
        {"a pixel changed", [](std::string& b) { b[b.size() - 100] ^= 0x5a; }, "checksum"},
        {"the last pixel changed", [](std::string& b) { b[b.size() - 1] ^= 0x01; }, "checksum"},
        {"the first pixel changed", [](std::string& b) { b[56] ^= 0x01; }, "checksum"},
        {"not an entry at all", [](std::string& b) { b[0] = 'X'; }, "not an art cache entry"},
        {"made for other bytes (the key in the header differs)", [](std::string& b) { b[8] ^= 1; },
         "made for other art"},
        {"a wider image claimed", [](std::string& b) { b[16] += 1; }, "cut short"},
        {"bytes appended", [](std::string& b) { b += "more"; }, "longer than its image"},
        {"written in an older layout", [](std::string& b) { b[7] = 1; }, nullptr},
    };
    const auto path = piece("skirt.svg", "rgb(200,60,90)");
    ArtCache memoryOnly(pool);
    const auto fresh = memoryOnly.bodyGrid(path, 100);
    ASSERT_TRUE(fresh.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from an empty folder makes sure the entry damaged is one just
        // written, not a leftover of the case before.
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

        // Opened after the folder was filled, so the lines checked below come from the load that
        // meets the damage.
        ScopedMemorySink log;
        const auto rebuilt = loadFresh(path, &rasterised);
        ASSERT_TRUE(rebuilt.has_value());
        // One rasterisation shows that the damaged bytes were turned down and the piece drawn from
        // its SVG.
        EXPECT_EQ(rasterised, 1u);
        if (c.logged) {
            EXPECT_TRUE(log->contains(entry.filename().string(), LogLevel::Error));
            EXPECT_TRUE(log->contains(c.logged, LogLevel::Error));
        } else {
            // An older layout counts as a plain miss: the piece is redrawn and the entry replaced,
            // but no line of any level names it.
            EXPECT_FALSE(log->containsAny(entry.filename().string()));
        }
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
    // Both colour strings are 14 characters long, so the path and the file size stay the same. The
    // change can be noticed by the contents, which a lookup by name and size would miss.
    piece("hat.svg", "rgb(200,10,10)");
    const auto changed = loadFresh(path, &rasterised);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(rasterised, 1u);
    const Image& image = *changed->sprite.image;
    // The circle sits at the top right of the drawing: its centre is 130 - 100 = 30 units from the
    // right edge and -200 + 230 = 30 from the top. At one pixel per unit in an image trimmed to
    // the drawing, this point is solid fill. In an untrimmed image it would be blank.
    EXPECT_EQ(image.pixel(image.width() - 30, 30), (Image::Rgba{200, 10, 10, 255}));
}

TEST_F(ArtCacheTest, PrefetchedArtIsWhatSingleLoadsGiveAndFailuresAreReportedOnLoad) {
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(piece("p" + std::to_string(i) + ".svg", i % 2 ? "gray" : "teal"));
    paths.push_back(dir / "missing.svg");
    ScopedMemorySink log;
    ArtCache art(pool, disk);
    art.prefetchBodyGrid(paths, 100);
    // Files of the same colour hold the same bytes here, yet each path counts as its own
    // rasterisation: 12 pieces and the missing one make 13.
    EXPECT_EQ(art.rasterisations(), 13u);  // the missing file was tried too
    // A prefetch keeps quiet about a failure; the error line is due when somebody asks for that
    // piece.
    EXPECT_FALSE(log->contains("missing.svg", LogLevel::Error));
    // Without a folder this cache cannot read what `art` wrote, so its pieces are drawn
    // independently.
    ArtCache single(pool);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(paths[i].string());
        const auto prefetched = art.bodyGrid(paths[i], 100);
        const auto loaded = single.bodyGrid(paths[i], 100);
        ASSERT_TRUE(prefetched && loaded);
        expectSamePiece(*prefetched, *loaded);
    }
    // Still 13, so the twelve requests above were met from memory. It is checked before the
    // missing piece is asked for, to keep that request out of the count.
    EXPECT_EQ(art.rasterisations(), 13u);
    EXPECT_FALSE(art.bodyGrid(paths.back(), 100).has_value());
    EXPECT_TRUE(log->contains("missing.svg", LogLevel::Error));
}

TEST_F(ArtCacheTest, TwoCachesShareNothingInMemory) {
    const auto path = piece("bow.svg", "pink");
    // Neither cache has a folder, so a count of 0 in the second could come just from memory shared
    // between them.
    ArtCache first(pool), second(pool);
    ASSERT_TRUE(first.bodyGrid(path, 100).has_value());
    ASSERT_TRUE(second.bodyGrid(path, 100).has_value());
    EXPECT_EQ(first.rasterisations(), 1u);
    EXPECT_EQ(second.rasterisations(), 1u);
}

namespace {

// Pieces that differ in colour and place, so a piece handed to the wrong caller shows.
std::vector<std::filesystem::path> manyPieces(ArtCacheTest& t, int n) {
    std::vector<std::filesystem::path> out;
    // Result `i` is the file m<i>.svg. The colours differ and stay within 0 to 255 for up to 27
    // pieces: piece 23 gets rgb(227,39,90), while piece 27 would ask for a red of 263.
    for (int i = 0; i < n; ++i)
        out.push_back(t.piece("m" + std::to_string(i) + ".svg", "rgb(" + std::to_string(20 + 9 * i) + "," +
                                                                    std::to_string(200 - 7 * i) + ",90)"));
    return out;
}

// Reads the raw bytes, whitespace and zeros included. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(ArtCacheTest, PiecesFromTheLoaderThreadsEqualFreshRasterisations) {
    const auto paths = manyPieces(*this, 16);
    ArtCache fresh(pool);
    std::vector<PlacedSprite> expected;
    // Kept in the order of `paths`, so expected[i] belongs to paths[i] whichever way the pieces
    // are asked for later.
    for (const auto& p : paths) expected.push_back(*fresh.bodyGrid(p, 100));

    struct Case {
        const char* what;
        bool diskFilled;    // the disk holds every entry before the run
        bool askBackwards;  // asked for from the last, so some are taken before a loader begins them
    };
    const Case cases[] = {
        {"first run, rasterised on the loaders", false, false},
        {"first run, asked for from the end", false, true},
        {"second run, read from the disk on the loaders", true, false},
        {"second run, asked for from the end", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk);
        if (c.diskFilled) {
            // A cache of its own fills the folder and is gone before the run, so nothing but the
            // files is carried over.
            ArtCache filler(pool, disk);
            filler.prefetchBodyGrid(paths, 100);
            filler.waitForWrites();
            ASSERT_EQ(entries().size(), paths.size());
        }
        ArtCache art(pool, disk);
        // Queues the loads and leaves them to the pool, so the requests below may find a piece
        // waiting, being loaded or done. Each must return the right piece in all three states.
        art.startBodyGrid(paths, 100);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            // With 16 pieces asked for backwards, k = 0 takes piece 15, the one queued last.
            const std::size_t i = c.askBackwards ? paths.size() - 1 - k : k;
            SCOPED_TRACE(paths[i].filename().string());
            const auto got = art.bodyGrid(paths[i], 100);
            ASSERT_TRUE(got.has_value());
            expectSamePiece(*got, expected[i]);
            // expectSamePiece does not look at this flag, and a piece read from disk must carry
            // the same one as a rasterised piece.
            EXPECT_EQ(got->sprite.image->opaque(), expected[i].sprite.image->opaque());
        }
        art.waitForWrites();
        EXPECT_EQ(art.rasterisations(), c.diskFilled ? 0u : paths.size());  // each piece once
        EXPECT_EQ(entries().size(), paths.size());
    }
}

TEST_F(ArtCacheTest, OpaqueArtReadFromTheDiskIsStillKnownOpaque) {
    // The rectangle covers the whole view box. At 30 x 30 the scale is 3, at 31 x 31 it is 3.1,
    // and both end exactly on the image's edge, so no border pixel is partly covered.
    const auto square = dir / "square.svg";
    std::ofstream(square) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                             "<rect width='10' height='10' fill='rgb(30,60,90)'/></svg>";
    const auto round = piece("round.svg", "rgb(30,60,90)");
    struct Case {
        std::filesystem::path path;
        int w, h;
        bool opaque;
    };
    const Case cases[] = {{square, 30, 30, true}, {square, 31, 31, true}, {round, 30, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string() + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        {
            ArtCache first(pool, disk);
            // There is no waitForWrites() here: the second cache's count of 0 also needs the entry
            // to be on disk by the time the first is gone.
            ASSERT_TRUE(first.sized(c.path, c.w, c.h).has_value());
        }
        ArtCache second(pool, disk);
        const auto icon = second.sized(c.path, c.w, c.h);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(second.rasterisations(), 0u);
        // Getting the pixels right is not enough, as the flag has to be found again for art that
        // was never rasterised in this cache. The round piece guards against a flag that is set
        // for everything.
        EXPECT_EQ(icon->image->opaque(), c.opaque);
    }
}

TEST_F(ArtCacheTest, ADamagedEntryAmongGoodOnesIsLoggedAndDrawnAgain) {
    const auto paths = manyPieces(*this, 12);
    {
        ArtCache filler(pool, disk);
        // Nothing waits explicitly for the writes, so the count after this block also checks that
        // the entries are there once a prefetching cache has gone.
        filler.prefetchBodyGrid(paths, 100);
    }
    ASSERT_EQ(entries().size(), paths.size());
    std::vector<PlacedSprite> expected;
    {
        ArtCache fresh(pool);
        for (const auto& p : paths) expected.push_back(*fresh.bodyGrid(p, 100));
    }
    // The entry of the sixth piece, found by name: a cache that loads only that piece writes it alone.
    std::filesystem::path damaged;
    {
        // The search relies on an entry's file name not depending on the folder it is kept in. The
        // probe folder lies beside the real one, so its file is not counted among the entries.
        const auto probe = dir / "probe";
        ArtCache one(pool, probe);
        ASSERT_TRUE(one.bodyGrid(paths[5], 100).has_value());
        one.waitForWrites();
        for (const auto& e : std::filesystem::directory_iterator(probe)) damaged = disk / e.path().filename();
    }
    ASSERT_TRUE(std::filesystem::exists(damaged));
    std::string bytes = fileBytes(damaged);
    // The image takes hundreds of kilobytes and the header a few dozen bytes, so the middle byte
    // belongs to the pixels. One flipped bit there must be caught by the checksum.
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;

    ScopedMemorySink log;
    {
        ArtCache art(pool, disk);
        art.startBodyGrid(paths, 100);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(paths[i].filename().string());
            const auto got = art.bodyGrid(paths[i], 100);
            ASSERT_TRUE(got.has_value());
            expectSamePiece(*got, expected[i]);
        }
        art.waitForWrites();
        // Eleven pieces come from the disk and one is drawn. A higher count would mean that one
        // bad entry spoiled its neighbours.
        EXPECT_EQ(art.rasterisations(), 1u);
    }
    EXPECT_TRUE(log->contains(damaged.filename().string(), LogLevel::Error));
    EXPECT_TRUE(log->contains("m5.svg", LogLevel::Error));
    for (int i = 0; i < 12; ++i)
        if (i != 5) {
            // The dot right after the number keeps m1.svg from matching a line about m10.svg or
            // m11.svg.
            EXPECT_FALSE(log->containsAny("m" + std::to_string(i) + ".svg")) << i;
        }
    ArtCache again(pool, disk);
    again.prefetchBodyGrid(paths, 100);
    EXPECT_EQ(again.rasterisations(), 0u);  // the damaged entry was written again
}

TEST_F(ArtCacheTest, AFailedCacheWriteKeepsTheOldFile) {
    const auto path = piece("coat.svg", "rgb(120,80,40)");
    std::uint64_t rasterised = 0;
    const auto good = loadFresh(path, &rasterised);
    ASSERT_TRUE(good.has_value());
    const auto entry = entries().at(0);
    std::string old = fileBytes(entry);
    // The entry has to be damaged first: an intact one would be read, and no write would be tried
    // for the faults to stop. These damaged bytes are then the old file that must survive.
    old[old.size() - 5] ^= 0x11;
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << old;

    const StorageFaults::Step steps[] = {StorageFaults::Step::Open, StorageFaults::Step::Write,
                                         StorageFaults::Step::Rename};
    for (const auto step : steps) {
        SCOPED_TRACE(int(step));
        // Declared outside the cache's block because the cache holds a pointer to it and may use
        // it until its last write ends.
        StorageFaults faults;
        faults.inject(step, ENOSPC);
        ScopedMemorySink log;
        {
            ArtCache art(pool, disk, &faults);
            const auto rebuilt = art.bodyGrid(path, 100);
            ASSERT_TRUE(rebuilt.has_value());
            expectSamePiece(*rebuilt, *good);
            art.waitForWrites();
            // Each round draws again, since the round before failed to replace the damaged entry.
            EXPECT_EQ(art.rasterisations(), 1u);
        }
        EXPECT_TRUE(log->contains(entry.filename().string(), LogLevel::Error));
        // Whichever step fails, the file under the entry's name must stay byte for byte as it was,
        // and the loop below checks that no temporary file is left beside it.
        EXPECT_EQ(fileBytes(entry), old);
        for (const auto& e : std::filesystem::directory_iterator(disk))
            EXPECT_FALSE(isTemporaryFileName(e.path().filename().string())) << e.path();
    }
    // With no faults injected the same damaged entry is replaced at last, and the load after that
    // reads it without drawing.
    const auto rewritten = loadFresh(path, &rasterised);
    EXPECT_EQ(rasterised, 1u);
    EXPECT_NE(fileBytes(entry), old);
    loadFresh(path, &rasterised);
    EXPECT_EQ(rasterised, 0u);
}

TEST_F(ArtCacheTest, CallersOnManyThreadsShareOneLoadOfEachPiece) {
    const auto paths = manyPieces(*this, 24);
    // The order matters: the first pass starts with an empty folder and leaves behind the entries
    // that the second reads.
    for (const bool diskFilled : {false, true}) {
        SCOPED_TRACE(diskFilled ? "read from the disk" : "rasterised");
        ArtCache art(pool, disk);
        art.startBodyGrid(paths, 100);
        constexpr int kCallers = 4;
        // Sized before the threads start, so it does not move under them. Each caller then touches
        // its own inner vector, which is why no lock is needed.
        std::vector<std::vector<const Image*>> seen(kCallers);
        {
            // The jthreads join at the end of this block, so the results are complete before they
            // are compared.
            std::vector<std::jthread> callers;
            for (int t = 0; t < kCallers; ++t)
                callers.emplace_back([&, t] {
                    // Each caller walks the pieces from another place, so the loaders and the
                    // callers meet on every piece in every state.
                    for (std::size_t k = 0; k < paths.size(); ++k) {
                        // With 24 pieces the four callers start at 0, 7, 14 and 21 and wrap round,
                        // each visiting all of them once.
                        const std::size_t i = (k + std::size_t(t) * 7) % paths.size();
                        auto got = art.bodyGrid(paths[i], 100);
                        seen[t].resize(paths.size());
                        // Just the address is kept, while the sprite is dropped each turn.
                        // Comparing addresses makes sense as long as the cache holds the images,
                        // so `art` has to live past the comparison below.
                        seen[t][i] = got ? got->sprite.image.get() : nullptr;
                    }
                });
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_NE(seen[0][i], nullptr) << i;
            // Equal addresses show one shared image; two separate loads of a piece could give
            // equal pixels but not this.
            for (int t = 1; t < kCallers; ++t)
                EXPECT_EQ(seen[t][i], seen[0][i]) << "piece " << i << " caller " << t;
        }
        art.waitForWrites();
        EXPECT_EQ(art.rasterisations(), diskFilled ? 0u : paths.size());
    }
}

TEST_F(ArtCacheTest, ACacheGoneWhileLoadingLeavesOnlyWholeEntries) {
    const auto paths = manyPieces(*this, 24);
    {
        ArtCache art(pool, disk);
        art.startBodyGrid(paths, 100);
        ASSERT_TRUE(art.bodyGrid(paths[0], 100).has_value());
        // The piece asked for is written on the pool; let it land so the cache goes with entries
        // both written and not (a busy machine can otherwise end it before any write ran).
        for (int i = 0; i < 5000 && entries().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }  // most pieces are still queued here, and nobody asked for them
    // Counted after the cache has gone, so none of its writes can add to the number afterwards.
    const std::size_t written = entries().size();
    EXPECT_GE(written, 1u);
    ArtCache fresh(pool), again(pool, disk);
    again.prefetchBodyGrid(paths, 100);
    // Each entry on disk must save one rasterisation: with 5 written, 19 of the 24 are drawn. A
    // half-written entry would be counted as written and still need drawing, which would break the
    // sum.
    EXPECT_EQ(again.rasterisations(), paths.size() - written);
    for (const auto& p : paths) {
        SCOPED_TRACE(p.filename().string());
        const auto got = again.bodyGrid(p, 100);
        const auto want = fresh.bodyGrid(p, 100);
        ASSERT_TRUE(got && want);
        expectSamePiece(*got, *want);
    }
}

// Two caches on one pool with its only thread held: the one that goes drops its own loads, and the
// other's queued loads and writes still run on the pool once the thread is free.
TEST_F(ArtCacheTest, ACacheGoingLeavesTheOtherCachesWorkInTheSharedPool) {
    const auto paths = manyPieces(*this, 12);
    WorkPool one(1);
    WorkPool::Group holder(one);
    std::promise<void> open, holding;
    // The task reports that it has begun and then blocks until the test opens it, occupying the
    // pool's one thread.
    holder.submit([&holding, opened = open.get_future().share()] {
        holding.set_value();
        opened.wait();
    });
    // Waiting here makes certain the thread is held before the first load is queued; otherwise
    // some loads might run early.
    holding.get_future().wait();
    ArtCache kept(one, disk);
    kept.startBodyGrid(paths, 100);
    {
        // This cache must be able to end while the thread is still held. If its destructor waited
        // for queued loads to run, the test would hang here, as the thread is released further
        // down.
        ArtCache gone(one);
        gone.startBodyGrid(paths, 100);
    }  // its loads were queued behind the held thread: none of them ran
    open.set_value();
    kept.waitForWrites();  // would wait for ever had the other's end dropped these loads
    // Nobody asked `kept` for a piece, so these counts show that waitForWrites() covers loads
    // still in the queue as well as their writes. The other cache has no folder, so it cannot have
    // added entries.
    EXPECT_EQ(kept.rasterisations(), paths.size());
    EXPECT_EQ(entries().size(), paths.size());
}

namespace {

// Error lines that name `text`.
std::size_t errorsNaming(const MemorySink& log, const std::string& text) {
    // Counts lines, not occurrences, so a line that names the text twice adds one. The tests use
    // it where contains() could not tell one report from several.
    std::size_t n = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
}

// Rewrites an entry as a writer who knows the layout could: the header changed as `change` says,
// the pixels resized to its image, and the checksum made to match.
void forgeEntry(const std::filesystem::path& entry, const std::function<void(ArtEntryHeader&)>& change) {
    std::string bytes = fileBytes(entry);
    ArtEntryHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    change(h);
    // The length is made to fit the claimed size, so the entry is not refused merely as cut short
    // or too long. An image of 1362 x 4 needs 21,792 bytes of pixels; bytes added are filled with
    // 0x7f.
    bytes.resize(sizeof h + std::size_t(h.width) * h.height * 4, '\x7f');
    // Taken after the resize, which may move the string's storage.
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data()) + sizeof h;
    // Computed from the changed header and the resized pixels, and written back last, so that the
    // checksum agrees with the forged entry.
    h.checksum = artEntryChecksum(h, std::span<const std::uint8_t>(pixels, bytes.size() - sizeof h));
    std::memcpy(bytes.data(), &h, sizeof h);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// A checksum says the bytes are whole, not that they make sense: an entry forged with a matching
// checksum but fields no rasterisation of that art gives (NaN or zero scale, a pivot off the
// centre, a placement off the canvas, an image larger than the art) once drew her wrong, and
// eight claiming 8192 x 8192 took 2.6 GB. Each is refused before its pixels are read.
TEST_F(ArtCacheTest, AnEntryForgedWithAMatchingChecksumButImpossibleFieldsIsDrawnAgain) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        bool sized;  // of the 96 x 96 icon, else of the body-grid piece
        std::function<void(ArtEntryHeader&)> change;
        const char* logged;
    };
    // Each row breaks one rule and keeps the others where it can, so the logged text shows which
    // check refused it. The placement of 6.7 is the fine case: at 100 pixels per unit the 1350
    // wide canvas reaches 6.75 either side of zero, so the point itself is inside and the image's
    // width runs over the edge.
    const Case cases[] = {
        {"a NaN scale", false, [&](ArtEntryHeader& h) { h.pixelsPerUnit = nan; }, "not finite"},
        {"a zero scale", false, [](ArtEntryHeader& h) { h.pixelsPerUnit = 0; }, "pixels per unit"},
        {"an infinite scale", false, [&](ArtEntryHeader& h) { h.pixelsPerUnit = inf; }, "not finite"},
        {"another scale", false, [](ArtEntryHeader& h) { h.pixelsPerUnit = 50; }, "pixels per unit"},
        {"a NaN pivot", false, [&](ArtEntryHeader& h) { h.pivotY = nan; }, "not finite"},
        {"a pivot at the corner", false, [](ArtEntryHeader& h) { h.pivotX = h.pivotY = 0; }, "centre"},
        {"an infinite placement", false, [&](ArtEntryHeader& h) { h.placeX = -inf; }, "not finite"},
        {"a placement far off the canvas", false, [](ArtEntryHeader& h) { h.placeY = 1e6f; },
         "outside its art"},
        {"a placement hanging over the edge", false, [](ArtEntryHeader& h) { h.placeX = 6.7f; },
         "outside its art"},
        {"an image wider than the canvas", false,
         [](ArtEntryHeader& h) {
             // The pivot moves to the new centre, 1362 / 2 = 681 and 4 / 2 = 2, so that the size
             // and not the pivot is what gets refused.
             h.width = 1362, h.height = 4;
             h.pivotX = 681, h.pivotY = 2, h.placeX = 0;
         },
         "larger than its art"},
        {"the reserved field set", false, [](ArtEntryHeader& h) { h.reserved = 7; }, "unknown field"},
        {"an icon of another size", true,
         [](ArtEntryHeader& h) {
             // The pivot follows to 97 / 2 = 48.5 for the same reason, leaving the wrong width as
             // the fault found.
             h.width = 97;
             h.pivotX = 48.5f;
         },
         "97x96 for art of 96x96"},
        {"an icon placed", true, [](ArtEntryHeader& h) { h.placeX = 1; }, "placing sized art"},
        {"an icon of NaN scale", true, [&](ArtEntryHeader& h) { h.pixelsPerUnit = nan; }, "not finite"},
    };
    const auto path = piece("dress.svg", "rgb(30,160,120)");
    ArtCache memoryOnly(pool);
    const auto freshPiece = memoryOnly.bodyGrid(path, 100);
    const auto freshIcon = memoryOnly.sized(path, 96, 96);
    ASSERT_TRUE(freshPiece && freshIcon);
    // Loads one kind of art through a new cache and reports its count after the writes are done.
    // An icon gets a zero placement so that both kinds return the same type.
    auto load = [&](bool sized, std::uint64_t& rasterised) {
        ArtCache art(pool, disk);
        std::optional<PlacedSprite> got;
        if (sized) {
            if (auto s = art.sized(path, 96, 96)) got = PlacedSprite{*s, {0, 0}};
        } else {
            got = art.bodyGrid(path, 100);
        }
        art.waitForWrites();
        rasterised = art.rasterisations();
        return got;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk);
        std::uint64_t rasterised = 0;
        load(c.sized, rasterised);
        ASSERT_EQ(entries().size(), 1u);
        const auto entry = entries()[0];
        forgeEntry(entry, c.change);

        ScopedMemorySink log;
        const auto got = load(c.sized, rasterised);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(rasterised, 1u) << "the forged entry was used";
        // Exactly one line, counted before the next load, so a refusal reported twice would fail
        // too.
        EXPECT_EQ(errorsNaming(*log, entry.filename().string()), 1u);
        EXPECT_TRUE(log->contains(c.logged, LogLevel::Error));
        expectSamePiece(*got, c.sized ? PlacedSprite{*freshIcon, {0, 0}} : *freshPiece);
        load(c.sized, rasterised);
        EXPECT_EQ(rasterised, 0u) << "the entry was written again";
    }
}

// A folder where an entry belongs refused every write and was reported twice at every start; it
// is cleared away once, with one line, and the entry is kept there from then on.
TEST_F(ArtCacheTest, AFolderAtAnEntrysPathIsReportedOnceNotAtEveryStart) {
    const auto path = piece("scarf.svg", "rgb(200,200,40)");
    std::uint64_t rasterised = 0;
    loadFresh(path, &rasterised);
    const auto entry = entries().at(0);
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty folder" : "a folder holding a file");
        // Removes the regular file, written before the loop in the first round and by the first
        // round's loads in the second, to make way for a folder of the same name.
        std::filesystem::remove(entry);
        std::filesystem::create_directories(entry);
        if (!empty) std::ofstream(entry / "kept.txt") << "mine";
        ScopedMemorySink log;
        // The first start clears the folder, draws and writes; the next two should read that entry
        // without a word. `rasterised` keeps the count of the third.
        for (int start = 0; start < 3; ++start) ASSERT_TRUE(loadFresh(path, &rasterised).has_value());
        EXPECT_EQ(errorsNaming(*log, entry.filename().string()), 1u);
        EXPECT_EQ(rasterised, 0u) << "the third start read the entry written by the first";
        EXPECT_TRUE(std::filesystem::is_regular_file(entry));
        if (!empty) {
            // A folder with something in it is moved aside under a longer name, not deleted, so
            // the file inside can still be read there.
            EXPECT_EQ(fileBytes(std::filesystem::path(entry.string() + ".unreadable") / "kept.txt"), "mine");
        }
    }
}

// On a nearly full disk the cache took the last kilobytes and every save failed; on a small one
// each of its writes failed and said so. It keeps kFreeSpaceKept free for the player's files, and
// after a failed write it writes nothing more that run, with one line saying why.
TEST_F(ArtCacheTest, TheDiskCacheLeavesRoomForSavesAndStopsAfterAFailedWrite) {
    // The type has to be 64 bits wide: 4096 of these come to 4,294,967,296, one more than 32 bits
    // can hold.
    constexpr std::uint64_t kMiB = 1 << 20;
    struct Case {
        const char* what;
        std::optional<std::uint64_t> free;  // as the disk reports it; none: the real disk's
        int failingWrites;                  // an OS error for every write, or 0
        std::size_t written;                // of the six pieces' entries
        std::size_t writeErrors;            // lines naming an entry
        const char* said;                   // the one line saying why the writes stopped
    };
    // The third row leaves 1024 bytes above the reserve, less than an entry needs, so the check
    // must take the entry's size into account and not just the space free now. In the last row the
    // first failure ends the writing: one line names an entry, though six were due.
    const Case cases[] = {
        {"the real disk", std::nullopt, 0, 6, 0, nullptr},
        {"plenty free", 4096 * kMiB, 0, 6, 0, nullptr},
        {"just over the room kept, but not for an entry more", ArtCache::kFreeSpaceKept + 1024, 0, 0, 0,
         "kept for saved looks"},
        {"64 KB free", 64 * 1024, 0, 0, 0, "kept for saved looks"},
        {"every write fails with the disk full", 4096 * kMiB, ENOSPC, 0, 1, "after a failed write"},
    };
    const auto paths = manyPieces(*this, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk);
        // Both limits are set before the cache is made, and the object outlives it, as the cache
        // works through this pointer.
        StorageFaults faults;
        if (c.free) faults.limitFreeSpace(*c.free);
        if (c.failingWrites) faults.inject(StorageFaults::Step::Write, c.failingWrites);
        ScopedMemorySink log;
        {
            ArtCache art(pool, disk, &faults);
            art.prefetchBodyGrid(paths, 100);
            // A full disk must cost nothing but the stored entries: the pieces themselves are
            // still handed out.
            for (const auto& p : paths) EXPECT_TRUE(art.bodyGrid(p, 100).has_value());
            art.waitForWrites();
        }
        EXPECT_EQ(entries().size(), c.written);
        EXPECT_EQ(errorsNaming(*log, ".art"), c.writeErrors);
        if (c.said) {
            std::size_t lines = 0;
            // Each comparison adds 0 or 1, giving the number of lines with this text at any level.
            // Six pieces on three threads must not each repeat the reason.
            for (const auto& line : log->lines()) lines += line.text.find(c.said) != std::string::npos;
            EXPECT_EQ(lines, 1u) << "said once";
        }
    }
}
