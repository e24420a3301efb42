#include "platform/render/Png.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"

namespace platform {
namespace {

// Text, profile and other side chunks never need more; a hostile file may claim far more.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

// libpng leaves by longjmp, so its callbacks keep text in plain buffers. It gives the reason for
// some errors only in a warning just before ("Image width exceeds user limit in IHDR", then
// "Invalid IHDR data"), so the last warning goes into the message too.
struct PngMessage {
    char text[512] = "unknown error";
    char lastWarning[256] = "";
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* slot = static_cast<PngMessage*>(png_get_error_ptr(png));
    if (slot->lastWarning[0]) {
        std::snprintf(slot->text, sizeof slot->text, "%s (after: %s)", message, slot->lastWarning);
    } else {
        std::snprintf(slot->text, sizeof slot->text, "%s", message);
    }
    png_longjmp(png, 1);
}

// Otherwise warnings are about gamma, profiles and the like, which the game ignores anyway.
void onWarning(png_structp png, png_const_charp message) {
    auto* slot = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(slot->lastWarning, sizeof slot->lastWarning, "%s", message);
}

// libpng sizes some chunk buffers from the length a file claims before it reads a byte of them,
// and its chunk limit does not cover every kind, so a few damaged bytes could ask for gigabytes.
// No picture within the side limits needs a single block larger than a side chunk plus a row.
constexpr png_alloc_size_t kMaxReadBlock = kMaxChunkBytes + (png_alloc_size_t(1) << 20);

png_voidp boundedAlloc(png_structp png, png_alloc_size_t size) {
    if (size > kMaxReadBlock) {
        char why[96];
        std::snprintf(why, sizeof why, "the file asks for a block of %llu bytes", (unsigned long long)size);
        png_error(png, why);
    }
    return std::malloc(size);
}

void boundedFree(png_structp, png_voidp block) { std::free(block); }

std::nullopt_t failed(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// ---- writing

struct PngWriter {
    PngMessage message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

struct PngOutput {
    std::vector<std::uint8_t> bytes;
    bool outOfMemory = false;
};

// No exception may cross libpng's C frames, so a failed allocation becomes a libpng error.
void appendOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        out->bytes.insert(out->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        out->outOfMemory = true;
    }
    if (out->outOfMemory) png_error(png, "out of memory");
}

void flushOutput(png_structp) {}

void straightRow(const Image& image, int y, std::uint8_t* out) {
    const std::uint32_t* words = image.row(y);
    for (int x = 0; x < image.width(); ++x, out += 4) {
        const Image::Rgba c = Image::unpremultiply(words[x]);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
}

// Red, green and blue as the screen shows them: the colour over black, as a display composes it.
void opaqueRow(const Image& image, int y, std::uint8_t* out) {
    const std::uint32_t* words = image.row(y);
    for (int x = 0; x < image.width(); ++x, out += 3) {
        const std::uint32_t w = words[x];
        out[0] = std::uint8_t(w >> 16);
        out[1] = std::uint8_t(w >> 8);
        out[2] = std::uint8_t(w);
    }
}

// The setjmp frame holds nothing that needs destroying, since libpng may leave it by longjmp.
bool writeRows(png_structp png, png_infop info, const Image& image, std::uint8_t* row, bool quick) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (quick) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        straightRow(image, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// Pictures of the screen: opaque, so the alpha channel goes; the fastest zlib level and the "up"
// filter keep a full-screen picture well inside a frame's budget while still compressing the flat
// colours of the stage.
bool writeOpaqueRows(png_structp png, png_infop info, const Image& image, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        opaqueRow(image, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// ---- reading

struct PngReader {
    PngMessage message;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &message, onError, onWarning, nullptr,
                                               boundedAlloc, boundedFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngInput {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// Where the compressed pixels lie in the file: the data of each IDAT chunk, found by walking the
// chunks' lengths (libpng checks everything else about them as it reads).
struct ImageData {
    std::size_t from, to;
};

std::vector<ImageData> imageDataOf(std::span<const std::uint8_t> bytes) {
    std::vector<ImageData> found;
    std::size_t at = 8;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = png_get_uint_32(bytes.data() + at);
        if (length > PNG_UINT_31_MAX) break;
        const std::size_t from = at + 8;
        const std::size_t to = from + std::min<std::size_t>(length, bytes.size() - from);
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) found.push_back({from, to});
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0 || bytes.size() - to < 4) break;
        at = to + 4;  // past the CRC
    }
    return found;
}

// Before the last row, what is left of the compressed stream is that row (its bytes and filter byte,
// at worst stored uncompressed), the stream's checksum and perhaps an empty last block. libpng
// reads ahead of what it has inflated by at most its input buffer.
constexpr std::size_t kImageDataSlack = 4096;

// libpng inflates whatever compressed data follows the rows as it finishes the last one, and a few
// megabytes of compressed zeros inflate to gigabytes. So before the last row, data well past what it
// needs makes the file damaged, whatever it would inflate to.
void refuseDataPastTheRows(png_structp png, const PngInput& input, const std::vector<ImageData>& data,
                           std::size_t lastRowBytes) {
    std::size_t left = 0;
    for (const ImageData& d : data) left += d.to - std::max(d.from, std::min(d.to, input.offset));
    if (left > lastRowBytes + kImageDataSlack) {
        char why[128];
        std::snprintf(why, sizeof why, "%zu bytes of image data follow what its header promises",
                      left - lastRowBytes);
        png_error(png, why);
    }
}

// The bytes of one row as the file holds it, with its filter byte.
std::size_t fileRowBytes(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const std::size_t channels = type == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                                 : type == PNG_COLOR_TYPE_RGB        ? 3
                                 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const std::size_t bits =
        std::size_t(png_get_image_width(png, info)) * channels * png_get_bit_depth(png, info);
    return (bits + 7) / 8 + 1;
}

void readInput(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (in->bytes.size() - in->offset < length) png_error(png, "the PNG data ends early");
    std::memcpy(out, in->bytes.data() + in->offset, length);
    in->offset += length;
}

// Whatever the file holds, ask libpng for 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
    png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to an alpha channel
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    const bool hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
    if (!hasAlpha && !png_get_valid(png, info, PNG_INFO_tRNS)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

// Straight RGBA bytes go into the image's own rows, which are the same size; each pass of an
// interlaced file fills in more of them. `beforeLastRow` runs before the last row of the last pass.
template <class BeforeLastRow>
void readRows(png_structp png, Image& image, int passes, BeforeLastRow beforeLastRow) {
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image.height(); ++y) {
            if (pass == passes - 1 && y == image.height() - 1) beforeLastRow();
            png_read_row(png, reinterpret_cast<png_bytep>(image.row(y)), nullptr);
        }
    }
}

// The setjmp frame: see writeRows.
bool readImage(png_structp png, png_infop info, Image& image, const PngInput& input,
               const std::vector<ImageData>& data) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);  // refuses sizes over the user limits before anything is allocated
    const std::size_t lastRowBytes = fileRowBytes(png, info);
    requestRgba8(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4) {
        png_error(png, "could not convert the pixels to 8-bit RGBA");
    }
    image = Image(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    readRows(png, image, passes, [&] { refuseDataPastTheRows(png, input, data, lastRowBytes); });
    png_read_end(png, nullptr);
    return true;
}

// Straight RGBA bytes, as read, become premultiplied words in place.
void premultiplyRows(Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* words = image.row(y);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(words);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = bytes + 4 * x;
            words[x] = Image::premultiply({p[0], p[1], p[2], p[3]});
        }
    }
}

}  // namespace

namespace {

// One encoding: `rows` writes the image's rows through a row buffer of `rowBytes`.
std::vector<std::uint8_t> encode(const Image& image, std::size_t rowBytes, std::size_t expected,
                                 bool (*rows)(png_structp, png_infop, const Image&, std::uint8_t*)) {
    if (image.empty()) {
        Log::error("png: cannot encode an empty image");
        return {};
    }
    PngWriter writer;
    if (!writer.info) {
        Log::error("png: out of memory");
        return {};
    }
    PngOutput output;
    output.bytes.reserve(expected);
    std::vector<std::uint8_t> row(rowBytes);
    png_set_write_fn(writer.png, &output, appendOutput, flushOutput);
    if (!rows(writer.png, writer.info, image, row.data())) {
        Log::error(std::string("png: could not encode an image: ") + writer.message.text);
        return {};
    }
    return std::move(output.bytes);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    return encode(image, std::size_t(image.stride()), 0,
                  [](png_structp png, png_infop info, const Image& i, std::uint8_t* row) {
                      return writeRows(png, info, i, row, false);
                  });
}

std::vector<std::uint8_t> encodeQuickPng(const Image& image) {
    return encode(image, std::size_t(image.stride()),
                  std::size_t(image.stride()) * std::size_t(image.height()) / 4,
                  [](png_structp png, png_infop info, const Image& i, std::uint8_t* row) {
                      return writeRows(png, info, i, row, true);
                  });
}

std::vector<std::uint8_t> encodeOpaquePng(const Image& image) {
    return encode(image, std::size_t(image.width()) * 3,
                  std::size_t(image.width()) * std::size_t(image.height()), writeOpaqueRows);
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return failed(error, "not a PNG file");
    PngReader reader;
    if (!reader.info) return failed(error, "out of memory");
    PngInput input{bytes};
    png_set_read_fn(reader.png, &input, readInput);
    png_set_user_limits(reader.png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(reader.png, kMaxChunkBytes);
    Image image;
    try {
        const std::vector<ImageData> data = imageDataOf(bytes);
        if (!readImage(reader.png, reader.info, image, input, data))
            return failed(error, reader.message.text);
    } catch (const std::bad_alloc&) {
        return failed(error, "out of memory");
    }
    premultiplyRows(image);
    return image;
}

bool savePng(const Image& image, const std::filesystem::path& file) {
    const auto bytes = encodePng(image);
    return !bytes.empty() && writeFileSafely(file, bytes);
}

std::optional<Image> loadPng(const std::filesystem::path& file, std::string* error) {
    std::string why;
    const auto bytes = readFileBytes(file, kMaxPngFileBytes, &why);
    if (!bytes) return failed(error, why);
    auto image = decodePng(*bytes, &why);
    if (!image) return failed(error, "\"" + file.string() + "\": " + why);
    return image;
}

}  // namespace platform
