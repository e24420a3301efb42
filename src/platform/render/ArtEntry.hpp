#pragma once
// ArtEntry: one piece of rasterised art as ArtCache keeps it on disk, and the checks that decide
// whether an entry read back may be used.
//
//   auto shape = platform::ArtShape::bodyGrid(svgBytes, 100);   // none: the art's size is unknown
//   auto bytes = platform::encodeArtEntry(key, piece);
//   platform::ArtEntryRead got = platform::readArtEntry(file, key, *shape, "tee");
//
// An entry is a header and the premultiplied pixels. The key hashes what the pixels depend on, and
// the checksum covers header and pixels, so a stale, damaged or cut-short entry is never mistaken
// for a good one. A checksum only tells that the bytes are whole, not that a writer meant well, so
// every field must also be what the rasteriser could have made of this art at this size: finite,
// the pixels per unit asked for, the pivot at the image's centre, an image no larger than the art's
// canvas (exactly the size asked for, for sized art) and a placement inside the canvas. That also
// bounds the memory an entry can take to what drawing the art would.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/SvgLoader.hpp"

namespace platform {

// What the rasteriser can make of one piece of art at one size.
struct ArtShape {
    bool sized = false;
    int widthPx = 0, heightPx = 0;  // sized art: exactly this
    float pixelsPerUnit = 100;
    // Body-grid art: the SVG's viewBox, in SVG units.
    double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;

    // From the viewBox on the SVG's root element; none when it has none that can be read.
    static std::optional<ArtShape> bodyGrid(std::span<const std::uint8_t> svg, float pixelsPerUnit);
    static ArtShape sizedArt(int widthPx, int heightPx);
};

struct ArtEntryHeader {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width, height;
    float pivotX, pivotY, pixelsPerUnit, placeX, placeY;
    std::uint32_t reserved;
    std::uint64_t checksum;  // of the header with this field zero, then the pixels
};

// The last byte of the magic is the entry layout's version: an entry of another version is no longer
// read, and is written again without a complaint.
inline constexpr char kArtEntryMagic[8] = {'d', 'u', 'a', 'r', 't', 0, 0, 2};

std::vector<std::uint8_t> encodeArtEntry(std::uint64_t key, const PlacedSprite& piece);
// The 64-bit hash of entry keys and checksums, going on from `h` over `n` bytes.
std::uint64_t hashBytes(std::uint64_t h, const void* data, std::size_t n);
// The checksum a header (its own checksum field ignored) and its pixels should carry.
std::uint64_t artEntryChecksum(const ArtEntryHeader& header, std::span<const std::uint8_t> pixels);

// What an entry gave: its piece, or nothing with `problem` saying why when the entry was there but
// could not be trusted (empty when it was simply missing or of another version). `aDirectory` says
// a folder stands where the entry should be.
struct ArtEntryRead {
    std::optional<PlacedSprite> piece;
    std::string problem;
    bool aDirectory = false;
};

ArtEntryRead readArtEntry(const std::filesystem::path& file, std::uint64_t key, const ArtShape& shape,
                          const std::string& name);
// The same checks on an entry already in memory.
ArtEntryRead decodeArtEntry(std::span<const std::uint8_t> bytes, std::uint64_t key, const ArtShape& shape,
                            const std::string& name);

}  // namespace platform
