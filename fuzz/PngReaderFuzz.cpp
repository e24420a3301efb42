// libFuzzer target: any bytes through the PNG reader that portraits and cached art go through. A
// picture it takes has a size within its limits and encodes and decodes again to the same pixels;
// anything else is refused with a message. Build and run with fuzz/run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "FuzzAssert.hpp"
#include "platform/render/Png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto image = platform::decodePng(std::span<const std::uint8_t>(data, size), &why);
    if (!image) {
        FUZZ_ASSERT(!why.empty());
        return 0;
    }
    FUZZ_ASSERT(image->width() >= 1 && image->width() <= platform::kMaxPngSide);
    FUZZ_ASSERT(image->height() >= 1 && image->height() <= platform::kMaxPngSide);
    const auto bytes = platform::encodePng(*image);
    FUZZ_ASSERT(!bytes.empty());
    auto back = platform::decodePng(bytes, &why);
    FUZZ_ASSERT(back.has_value());
    FUZZ_ASSERT(back->width() == image->width() && back->height() == image->height());
    const std::size_t n = std::size_t(image->width()) * std::size_t(image->height()) * 4;
    FUZZ_ASSERT(std::memcmp(back->data(), image->data(), n) == 0);
    return 0;
}
