/*
 * Checks that images survive as premultiplied Cairo ARGB32 words in memory and as PNG bytes, and
 * that the decoder turns down bad input with a reason. The tests share sweep(), a picture pairing
 * each alpha with 256 colours, and compare either raw words with samePixels or straight colours
 * within a tolerance set by alpha. Inputs come from four places: the platform encoder, Cairo, a
 * small libpng writer driven by a RawPng description, and valid files whose bytes are then
 * altered. The refusal tests mostly check the error text as well as the failure, so that a file
 * rejected for an unrelated reason does not pass.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/FileTestSupport.hpp"
#include "support/InflatingPng.hpp"

namespace {

using namespace file_test;
using platform::Image;
using Rgba = Image::Rgba;
namespace fs = std::filesystem;

std::string describe(Rgba c) {
    // to_string promotes each byte to int; streaming the channels directly would print them as
    // characters.
    return "{" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + "}";
}

// With alpha a a channel keeps only a + 1 premultiplied steps, so straight colour read back is off by
// at most 127.5 / a + 0.5, rounded down.
int straightTolerance(int alpha) { return int(std::floor(127.5 / alpha + 0.5)); }

// Alpha must match exactly and the colour may drift by the tolerance. At alpha 100 that is
// floor(1.275 + 0.5) = 1, at alpha 1 it is 128, and at 255 it is still 1, so a test that needs
// opaque colour to be exact has to check that itself. The ASSERT leaves only this helper, not the
// calling test.
void expectNearStraight(Rgba got, Rgba want) {
    ASSERT_EQ(got.a, want.a);
    // Premultiplying by zero wipes the colour, so a transparent pixel must read back as all zeros
    // whatever was stored. Returning here also keeps straightTolerance from dividing by zero.
    if (want.a == 0) {
        EXPECT_EQ(got, Rgba{}) << describe(got);
        return;
    }
    const int tolerance = straightTolerance(want.a);
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << describe(want) << " came back " << describe(got);
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << describe(want) << " came back " << describe(got);
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << describe(want) << " came back " << describe(got);
}

// Every alpha down the image, channels sweeping across it in different directions.
Image sweep() {
    // The column c sets the colour and the row a is the alpha, so a caller can work out the
    // expected pixel from its position alone.
    Image image(256, 256);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            // The third channel wraps modulo 256, for example 200 * 7 = 1400 becomes 120, which
            // makes it jump between neighbouring columns while the other two move by one.
            image.setPixel(c, a,
                           {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c * 7), std::uint8_t(a)});
        }
    }
    return image;
}

// Compares the stored premultiplied words, so there is no tolerance. The sizes are checked first
// because std::equal takes its length from a and would run past a smaller b. Rows are taken as
// lying back to back, as they do at four bytes a pixel.
bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + std::size_t(a.width()) * std::size_t(a.height()), b.data());
}

// ---- a raw PNG writer, so the reader meets colour types our encoder never writes

struct RawPng {
    // The test tables fill these members by position, so their order matters.
    int colorType;
    int bitDepth;
    int width;
    int height;
    // The row length is not stored: rawPng divides the size of this by the height, so each row
    // must take the same number of bytes.
    std::vector<std::uint8_t> rows;  // packed rows, as PNG stores them before filtering
    std::vector<png_color> palette = {};
    // One alpha per palette entry, from entry 0 on; PNG treats entries past the end as opaque.
    std::vector<std::uint8_t> paletteAlpha = {};
    // The one colour to be shown as transparent in images without a palette. Gray images use its
    // last member, gray; RGB images use red, green and blue.
    std::optional<png_color_16> transparent = std::nullopt;
    int interlace = PNG_INTERLACE_NONE;
};

// libpng calls this for each piece of output; the io pointer is the vector that writeRaw
// registered with png_set_write_fn.
void appendTo(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The header goes first because libpng checks the later chunks against its colour type and bit
// depth. A tRNS chunk takes one of two forms: a list of alphas for a palette, or a single colour,
// for which the list is null and its count 0.
void describeChunks(png_structp png, png_infop info, RawPng& layout) {
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType, layout.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.paletteAlpha.empty() || layout.transparent) {
        png_set_tRNS(png, info, layout.paletteAlpha.empty() ? nullptr : layout.paletteAlpha.data(),
                     int(layout.paletteAlpha.size()), layout.transparent ? &*layout.transparent : nullptr);
    }
}

// libpng reports an error by jumping back to the setjmp, which then returns false. The vectors and
// the libpng structs belong to rawPng, so the jump skips no destructor here and the caller can
// free the structs on either outcome. Keep objects with destructors out of this function.
bool writeRaw(png_structp png, png_infop info, RawPng& layout, std::vector<std::uint8_t>& out,
              png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendTo, nullptr);
    describeChunks(png, info, layout);
    png_write_info(png, info);
    // Takes full rows even for an interlaced image; libpng picks out the pixels for each Adam7
    // pass itself.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Takes the layout by value because libpng wants mutable row pointers, and these point into the
// copy's own rows. For the 3 x 3 RGB case, 27 bytes over 3 rows give a stride of 9. An error from
// libpng gives an empty vector.
std::vector<std::uint8_t> rawPng(RawPng layout) {
    const std::size_t stride = layout.rows.size() / std::size_t(layout.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < layout.height; ++y) rows.push_back(layout.rows.data() + std::size_t(y) * stride);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    const bool ok = writeRaw(png, info, layout, out, rows.data());
    png_destroy_write_struct(&png, &info);
    return ok ? out : std::vector<std::uint8_t>{};
}

// ---- chunk surgery, to make headers no encoder would write

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // The CRC that PNG uses, worked bit by bit: it starts from all ones, shifts right with the
    // reflected polynomial, and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    // The highest byte goes first: 100000 is 0x000186A0 and is written as 00 01 86 A0.
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(value >> (24 - 8 * i));
}

// A real PNG whose header then claims another size, with a correct checksum.
std::vector<std::uint8_t> withClaimedSize(std::uint32_t width, std::uint32_t height) {
    auto png = platform::encodePng(Image(1, 1));
    // signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), ... 13 data bytes, CRC (4)
    putBigEndian(&png[16], width);
    putBigEndian(&png[20], height);
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, ending just before the checksum at 29. It has to be computed after both sides are
    // written, or the file would be refused for its checksum and never reach the size check.
    putBigEndian(&png[29], crc32(&png[12], 17));
    return png;
}

TEST(ImagePixels, LayoutIsCairoArgb32) {
    Image image(3, 2);
    EXPECT_EQ(image.stride(), cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, 3));
    EXPECT_TRUE(std::all_of(image.data(), image.data() + 6, [](std::uint32_t w) { return w == 0; }));
    // The surface draws straight into the image's own memory without copying it, so the image must
    // outlive the surface.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.bytes(), CAIRO_FORMAT_ARGB32, 3, 2, image.stride());
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 1.0);
    cairo_rectangle(cr, 1, 0, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Cairo wrote the native-endian word 0xFFFF0000 here; reading it as opaque red shows that
    // pixel() takes the channels from the same bits.
    EXPECT_EQ(image.pixel(1, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(0, 0), Rgba{});
    EXPECT_EQ(image.pixel(5, 5), Rgba{});  // outside reads as transparent
    image.setPixel(-1, 0, {1, 2, 3, 4});   // and writes there go nowhere
    // One zero side is enough to make an image empty.
    EXPECT_TRUE(Image(0, 5).empty());
}

TEST(ImagePixels, StraightColourComesBackWithinWhatAlphaCanHold) {
    const Image image = sweep();
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            expectNearStraight(image.pixel(c, a), {std::uint8_t(c), std::uint8_t(255 - c),
                                                   std::uint8_t(c * 7), std::uint8_t(a)});
        }
    }
    // Tighter than the loop above, whose tolerance at alpha 255 still lets a channel be off by
    // one.
    EXPECT_EQ(image.pixel(200, 255), (Rgba{200, 55, std::uint8_t(200 * 7), 255}));  // opaque is exact
}

// PNG stores straight colour while the image holds premultiplied colour, so this covers a
// conversion each way. Straight values may shift but the premultiplied word must not: rounding to
// nearest, 200 at alpha 100 is held as 78, written as 199, and premultiplied to 78 again.
TEST(PngRoundTrip, EveryPremultipliedPixelComesBackUnchanged) {
    const Image image = sweep();
    const auto png = platform::encodePng(image);
    std::string error;
    const auto back = platform::decodePng(png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(samePixels(*back, image));
}

TEST(PngRoundTrip, CairoReadsOurFilesAndWeReadCairos) {
    Image image = sweep();
    // The image is not const here because Cairo needs a writable pointer, even though it just
    // reads the pixels to write the PNG.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bytes(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.stride());
    std::vector<std::uint8_t> cairoPng;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::vector<std::uint8_t>*>(out)->insert(
                static_cast<std::vector<std::uint8_t>*>(out)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &cairoPng);
    cairo_surface_destroy(surface);
    std::string error;
    const auto fromCairo = platform::decodePng(cairoPng, &error);
    ASSERT_TRUE(fromCairo) << error;
    EXPECT_TRUE(samePixels(*fromCairo, image));

    struct Reader {
        // The encoded file and how far Cairo has read into it, carried through the callback's
        // closure pointer.
        std::vector<std::uint8_t> bytes;
        std::size_t offset = 0;
    } reader{platform::encodePng(image)};
    cairo_surface_t* read = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // Cairo expects the full length or an error, so a short read fails. The offset never
            // passes the size, so the subtraction cannot wrap.
            if (r->bytes.size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes.data() + r->offset, length);
            r->offset += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(read);
    const auto* cairoRows = cairo_image_surface_get_data(read);
    // Goes row by row using Cairo's own stride, which is in bytes, so nothing depends on the two
    // buffers having the same row length.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(cairoRows + y * cairo_image_surface_get_stride(read));
        ASSERT_TRUE(std::equal(row, row + image.width(), image.row(y))) << "row " << y;
    }
    cairo_surface_destroy(read);
}

TEST(PngDecode, EveryColourTypeBecomesRgba) {
    struct Case {
        const char* what;
        RawPng png;
        std::vector<Rgba> expected;
    };
    const png_color red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
    // Each case gives packed rows and the pixels expected from them, left to right and top to
    // bottom. The 16-bit samples repeat their byte, as 0x1212 does, so dropping the low byte and
    // scaling by 257 both give 18. Small depths fill a byte from the top bit: 0b00011011 is the
    // palette indices 0, 1, 2, 3. Pixels with alpha 0 are expected as all zeros because
    // premultiplying loses their colour. The interlaced case has nine different pixels, so one put
    // in the wrong place shows.
    const Case cases[] = {
        {"gray 8", {PNG_COLOR_TYPE_GRAY, 8, 2, 1, {0, 200}}, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"gray 1", {PNG_COLOR_TYPE_GRAY, 1, 2, 1, {0b10000000}}, {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"gray 16",
         {PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0x12, 0x12, 0xFF, 0xFF}},
         {{18, 18, 18, 255}, {255, 255, 255, 255}}},
        {"gray with a transparent value",
         {PNG_COLOR_TYPE_GRAY, 8, 2, 1, {7, 8}, {}, {}, png_color_16{0, 0, 0, 0, 7}},
         {{0, 0, 0, 0}, {8, 8, 8, 255}}},
        {"gray and alpha",
         {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {200, 255, 50, 0}},
         {{200, 200, 200, 255}, {0, 0, 0, 0}}},
        {"RGB 8",
         {PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 250, 251, 252}},
         {{1, 2, 3, 255}, {250, 251, 252, 255}}},
        {"RGB 16",
         {PNG_COLOR_TYPE_RGB, 16, 1, 1, {0x01, 0x01, 0x80, 0x80, 0xFE, 0xFE}},
         {{1, 128, 254, 255}}},
        {"RGB with a transparent colour",
         {PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 1, 2, 4}, {}, {}, png_color_16{0, 1, 2, 3, 0}},
         {{0, 0, 0, 0}, {1, 2, 4, 255}}},
        {"RGBA 8",
         {PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, 1, {10, 20, 30, 255, 40, 50, 60, 0}},
         {{10, 20, 30, 255}, {0, 0, 0, 0}}},
        {"RGBA 16",
         {PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0xFF, 0xFF}},
         {{1, 2, 3, 255}}},
        {"palette with transparency",
         {PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {0, 1}, {red, blue}, {255, 0}},
         {{255, 0, 0, 255}, {0, 0, 0, 0}}},
        {"palette 2-bit",
         {PNG_COLOR_TYPE_PALETTE, 2, 4, 1, {0b00011011}, {red, blue, green, white}},
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}}},
        {"interlaced",
         {PNG_COLOR_TYPE_RGB,
          8,
          3,
          3,
          {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9},
          {},
          {},
          std::nullopt,
          PNG_INTERLACE_ADAM7},
         {{1, 1, 1, 255},
          {2, 2, 2, 255},
          {3, 3, 3, 255},
          {4, 4, 4, 255},
          {5, 5, 5, 255},
          {6, 6, 6, 255},
          {7, 7, 7, 255},
          {8, 8, 8, 255},
          {9, 9, 9, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = rawPng(c.png);
        // Tells a case the raw writer could not produce from one the decoder refuses.
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const auto image = platform::decodePng(bytes, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width() * image->height(), int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Turns the list index into a position: in the 3-wide image, index 5 is x = 2, y = 1.
            const Rgba got = image->pixel(int(i) % image->width(), int(i) / image->width());
            EXPECT_EQ(got, c.expected[i]) << "pixel " << i << " is " << describe(got);
        }
    }
}

TEST(PngDecode, DamagedDataIsRefusedWithAReason) {
    Image image(16, 16);
    for (int i = 0; i < 256; ++i)
        image.setPixel(i % 16, i / 16, {std::uint8_t(i * 37), std::uint8_t(i), 9, 200});
    const auto good = platform::encodePng(image);
    // The undamaged file must decode first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(platform::decodePng(good));

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damaged;
    damaged.emplace_back("not a PNG", bytesOf("GIF89a and then some"));
    // Takes each shorter prefix, from no bytes at all to one byte missing, so losing just the end
    // of the closing chunk must be noticed too.
    for (std::size_t size = 0; size < good.size(); ++size) {
        damaged.emplace_back("cut to " + std::to_string(size) + " bytes",
                             std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)));
    }
    // Inverts one byte at a time. Whichever it is, it lies in the signature, a chunk length, a
    // checksum, or the type and data a checksum covers, so no position may go unnoticed.
    for (std::size_t at = 0; at < good.size(); ++at) {
        auto flipped = good;
        flipped[at] ^= 0xFF;
        damaged.emplace_back("byte " + std::to_string(at) + " flipped", flipped);
    }
    for (const auto& [what, bytes] : damaged) {
        // Declared afresh for each input, so a reason left from the previous one cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(platform::decodePng(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(PngDecode, SidesOverTheLimitAreRefusedFromTheHeader) {
    // The limit itself is allowed, for the width and for the height; the cases below start one
    // past it.
    for (auto [width, height] : {std::pair{platform::kMaxPngSide, 1}, {1, platform::kMaxPngSide}}) {
        std::string error;
        EXPECT_TRUE(platform::decodePng(platform::encodePng(Image(width, height)), &error)) << error;
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
    };
    // The last two files really hold a single pixel. At four bytes a pixel the 100000 square would
    // need 40 GB, so the refusal has to come before memory is set aside for the picture.
    const Case cases[] = {
        {"one column too wide", platform::encodePng(Image(platform::kMaxPngSide + 1, 1))},
        {"one row too tall", platform::encodePng(Image(1, platform::kMaxPngSide + 1))},
        {"a claimed 100000 square", withClaimedSize(100000, 100000)},
        {"the largest size PNG allows", withClaimedSize(0x7FFFFFFF, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::decodePng(c.png, &error)) << c.what;
        // The message must speak of the limit; the claimed sizes would otherwise also fail later
        // for want of pixel data.
        EXPECT_NE(error.find("limit"), std::string::npos) << c.what << ": " << error;
    }
}

// A side chunk whose length claims far more than the file holds is refused before libpng sets
// aside memory for the claim (a 72-byte file once asked it for 1.4 GB).
TEST(PngDecode, AChunkClaimingGigabytesIsRefusedBeforeItsMemoryIsTaken) {
    struct Case {
        const char* kind;
        const char* refusal;  // libpng's own chunk limit stops some kinds; the read's block limit the rest
    };
    const Case cases[] = {{"tEXt", "asks for a block of"}, {"zTXt", "asks for a block of"},
                          {"iTXt", "asks for a block of"}, {"sPLT", "asks for a block of"},
                          {"iCCP", "too large"},           {"prVt", "too large"}};
    for (const Case& c : cases) {
        auto png = platform::encodePng(Image(1, 1));
        // After the signature (8) and IHDR (25): a chunk header claiming 0x54000000 bytes, then 2.
        const std::uint8_t chunk[] = {0x54,
                                      0,
                                      0,
                                      0,
                                      static_cast<std::uint8_t>(c.kind[0]),
                                      static_cast<std::uint8_t>(c.kind[1]),
                                      static_cast<std::uint8_t>(c.kind[2]),
                                      static_cast<std::uint8_t>(c.kind[3]),
                                      'D',
                                      0};
        // Offset 33 is where the header chunk ends: 8 bytes of signature, then 4 + 4 + 13 + 4 for
        // IHDR. What follows the two data bytes is the rest of the real file, far short of the
        // 1,409,286,144 bytes claimed.
        png.insert(png.begin() + 33, std::begin(chunk), std::end(chunk));
        std::string error;
        EXPECT_FALSE(platform::decodePng(png, &error)) << c.kind;
        // Checks which of the two limits stopped the chunk, so a change that moves a kind from one
        // to the other shows up here.
        EXPECT_NE(error.find(c.refusal), std::string::npos) << c.kind << ": " << error;
    }
}

// A header promising a small picture over compressed zeros that inflate to far more: libpng would
// inflate all of it after the last row (16 GiB from a 16 MB file once took 31 s). The data past
// what the header promises is refused without being inflated, so the time is that of the rows.
TEST(PngDecode, DataInflatingPastWhatTheHeaderPromisesIsRefusedUninflated) {
    std::vector<std::uint8_t> fixture;
    {
        std::ifstream in(std::string(DRESSUP_TEST_DATA) + "/png/one-pixel-inflating-to-64mb.png",
                         std::ios::binary);
        fixture.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A file that cannot be opened just leaves the vector empty, so this is where a missing
    // fixture is caught. Deflate shrinks zeros by about 1032 to 1 at best, so 64 MiB of them
    // cannot take much less than 65,000 bytes.
    ASSERT_GT(fixture.size(), 60000u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
    };
    // The last argument of pngInflatingTo counts megabytes, so 1024 stands for 1 GiB. The files
    // are built here, before the clock starts, so the time measured below is that of decoding.
    const Case cases[] = {
        {"one pixel promised, 64 MiB inflated (the fixture)", fixture},
        {"64 x 64 promised, 1 GiB inflated", testsupport::pngInflatingTo(64, 64, 1024)},
        {"a portrait's 2048 x 2048 promised, 15 GiB inflated from 15 MB",
         testsupport::pngInflatingTo(2048, 2048, 15 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        EXPECT_FALSE(platform::decodePng(c.png, &error));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Pins the reason, since a quick refusal for some other fault would also meet the time
        // limit.
        EXPECT_NE(error.find("follow what its header promises"), std::string::npos) << error;
        EXPECT_LT(seconds, 3.0) << "the rows alone are 16 MB at most";
    }
    // The same pictures with only their checksum and end after the rows are read as ever.
    for (auto [side, megabytes] : {std::pair{1u, 1u}, {64u, 1u}, {2048u, 17u}}) {
        std::string error;
        // At four bytes a pixel and one filter byte a row, 2048 rows take 2048 * 8193 = 16,779,264
        // bytes, just over 16 MiB, so 17 is the first whole number of megabytes that covers them.
        auto plain = platform::decodePng(testsupport::pngInflatingTo(side, side, megabytes), &error);
        ASSERT_TRUE(plain) << side << ": " << error;
        EXPECT_EQ(plain->width(), int(side));
        // The rows inflate to zeros, which read as a transparent pixel.
        EXPECT_EQ(plain->pixel(0, 0).a, 0);
    }
}

TEST(PngFiles, SaveAndLoadGoThroughTheDisk) {
    TempDir temp;
    const Image image = sweep();
    ASSERT_TRUE(platform::savePng(image, temp / "look.png"));
    std::string error;
    const auto back = platform::loadPng(temp / "look.png", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(samePixels(*back, image));

    // Qualified to name the helper that writes text to a file, as this file has a writeRaw of its
    // own that drives libpng.
    file_test::writeRaw(temp / "notes.png", "just text");
    // One file cannot be opened and the other opens but is no PNG; both errors must name the path.
    // The string is shared between the passes, but a message left from the first would name the
    // wrong file and fail.
    for (const char* name : {"missing.png", "notes.png"}) {
        EXPECT_FALSE(platform::loadPng(temp / name, &error)) << name;
        EXPECT_NE(error.find((temp / name).string()), std::string::npos) << error;
    }
    // Must exist before the save below, so that the error logged there is captured.
    platform::ScopedMemorySink log;
    EXPECT_FALSE(platform::savePng(Image(), temp / "empty.png"));
    // A refused save must not leave a file behind.
    EXPECT_FALSE(fs::exists(temp / "empty.png"));
    EXPECT_TRUE(log->contains("empty image", platform::LogLevel::Error));
}

}  // namespace
