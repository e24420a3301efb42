#pragma once
// PNG files whose header promises one size while their compressed pixels inflate to far more: the
// shape of a file made to stall a reader. Built with zlib, so a file of many megabytes takes
// milliseconds: one megabyte of zeros compressed once, its flushed block repeated (each block
// after a full flush stands alone).
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace detail {

inline void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

inline void chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
                  std::size_t size) {
    putBig(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    putBig(out, std::uint32_t(::crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The zlib stream of `megabytes` MiB of zeros.
inline std::vector<std::uint8_t> zerosDeflated(std::size_t megabytes) {
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit");
    const std::vector<std::uint8_t> zeros(1 << 20);
    std::vector<std::uint8_t> buffer(1 << 20);
    auto pass = [&](int flush, std::size_t inputBytes) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(inputBytes);
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        deflate(&z, flush);
        return std::vector<std::uint8_t>(buffer.data(), z.next_out);
    };
    std::vector<std::uint8_t> out = pass(Z_FULL_FLUSH, zeros.size());  // with the zlib header
    const std::vector<std::uint8_t> block = pass(Z_FULL_FLUSH, zeros.size());
    for (std::size_t m = 2; m < megabytes; ++m) out.insert(out.end(), block.begin(), block.end());
    if (megabytes > 1) out.insert(out.end(), block.begin(), block.end());
    const std::vector<std::uint8_t> end = pass(Z_FINISH, 0);
    deflateEnd(&z);
    out.insert(out.end(), end.begin(), end.end() - 4);
    // The stream's checksum, of what it now inflates to: Adler-32 of n zeros is 1 + (n mod 65521) << 16.
    const std::uint64_t n = std::uint64_t(megabytes) << 20;
    putBig(out, std::uint32_t((n % 65521) << 16 | 1));
    return out;
}

}  // namespace detail

// An 8-bit RGBA PNG of width x height whose one compressed stream inflates to `megabytes` MiB of
// zeros (a picture of clear pixels, with whatever is more than its rows following them), in IDAT
// chunks of at most a megabyte.
inline std::vector<std::uint8_t> pngInflatingTo(std::uint32_t width, std::uint32_t height,
                                                std::size_t megabytes) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    detail::putBig(header, width);
    detail::putBig(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    detail::chunk(png, "IHDR", header.data(), header.size());
    const std::vector<std::uint8_t> data = detail::zerosDeflated(megabytes);
    for (std::size_t at = 0; at < data.size(); at += 1 << 20)
        detail::chunk(png, "IDAT", data.data() + at, std::min<std::size_t>(1 << 20, data.size() - at));
    detail::chunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace testsupport
