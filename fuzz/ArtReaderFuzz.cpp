// libFuzzer target: any bytes through the art cache's entry reader, with the checksum made to match
// the mutated header and pixels (as a writer who knows the layout could), so the fuzzer gets past it
// to the checks of every field. The first byte picks the art: bit 0 sized art (96 x 96) or
// body-grid art; bit 1 reads the SVG's root tag from the input up to the first NUL (else the game's
// own body grid); bits 2-3 the pixels per unit; bit 4 asks for another key than the entry's. A
// piece it takes is one the rasteriser could have made of that art; anything else is refused with
// a reason. Build and run with fuzz/run --target art.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "FuzzAssert.hpp"
#include "platform/render/ArtEntry.hpp"

namespace {

const char kGameSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-675 -870 1350 2400'>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::span<const std::uint8_t> svg(reinterpret_cast<const std::uint8_t*>(kGameSvg), sizeof kGameSvg - 1);
    if (mode & 2) {
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
        if (!nul) return 0;
        svg = rest.first(std::size_t(nul - rest.data()));
        rest = rest.subspan(svg.size() + 1);
    }
    const float ppus[] = {100, 50, 200, 37.5f};
    const float ppu = ppus[(mode >> 2) & 3];
    std::optional<ArtShape> shape;
    if (mode & 1)
        shape = ArtShape::sizedArt(96, 96);
    else
        shape = ArtShape::bodyGrid(svg, ppu);
    if (!shape) return 0;  // no viewBox to judge an entry by: the cache does not use the disk
    if (!(mode & 1)) {
        FUZZ_ASSERT(std::isfinite(shape->boxWidth) && shape->boxWidth > 0);
        FUZZ_ASSERT(std::isfinite(shape->boxHeight) && shape->boxHeight > 0);
    }

    std::vector<std::uint8_t> entry(rest.begin(), rest.end());
    std::uint64_t key = 0;
    if (entry.size() >= sizeof(ArtEntryHeader)) {
        ArtEntryHeader h;
        std::memcpy(&h, entry.data(), sizeof h);
        h.checksum = artEntryChecksum(
            h, std::span<const std::uint8_t>(entry.data() + sizeof h, entry.size() - sizeof h));
        std::memcpy(entry.data(), &h, sizeof h);
        key = h.key;
    }
    if (mode & 16) key ^= 1;
    const ArtEntryRead read = decodeArtEntry(entry, key, *shape, "piece");
    if (!read.piece) {
        const bool ofAnotherVersion = entry.size() >= 8 &&
                                      std::memcmp(entry.data(), kArtEntryMagic, 7) == 0 &&
                                      entry[7] != kArtEntryMagic[7];
        FUZZ_ASSERT(!read.problem.empty() || ofAnotherVersion);
        return 0;
    }
    FUZZ_ASSERT(!(mode & 16));
    const PlacedSprite& p = *read.piece;
    const int w = p.sprite.image->width(), h = p.sprite.image->height();
    FUZZ_ASSERT(w >= 1 && h >= 1 && w <= kMaxArtSide && h <= kMaxArtSide);
    FUZZ_ASSERT(p.sprite.pivot.x == w / 2.f && p.sprite.pivot.y == h / 2.f);
    FUZZ_ASSERT(std::isfinite(p.placement.x) && std::isfinite(p.placement.y));
    FUZZ_ASSERT(p.sprite.pixelsPerUnit == shape->pixelsPerUnit);
    if (mode & 1) {
        FUZZ_ASSERT(w == 96 && h == 96 && p.placement.x == 0 && p.placement.y == 0);
    } else {
        // Within the canvas the viewBox makes at this scale, a pixel or two either way.
        const double scale = ppu / 100.0;
        FUZZ_ASSERT(w <= std::ceil(shape->boxWidth * scale) + 2 &&
                    h <= std::ceil(shape->boxHeight * scale) + 2);
        const double cx = p.placement.x * 100 * scale, cy = -p.placement.y * 100 * scale;
        FUZZ_ASSERT(cx - w / 2.0 >= std::floor(shape->boxX * scale) - 2);
        FUZZ_ASSERT(cx + w / 2.0 <= std::ceil((shape->boxX + shape->boxWidth) * scale) + 2);
        FUZZ_ASSERT(cy - h / 2.0 >= std::floor(shape->boxY * scale) - 2);
        FUZZ_ASSERT(cy + h / 2.0 <= std::ceil((shape->boxY + shape->boxHeight) * scale) + 2);
    }
    FUZZ_ASSERT(entry.size() == sizeof(ArtEntryHeader) + std::size_t(w) * h * 4);
    return 0;
}
