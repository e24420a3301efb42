#pragma once
// Png: reading and writing PNG files for Image, through libpng.
//
//   std::vector<std::uint8_t> png = platform::encodePng(image);      // empty on failure (logged)
//   std::optional<platform::Image> back = platform::decodePng(png, &why);
//   platform::savePng(image, path);                                   // via writeFileSafely
//
// Written files are 8-bit straight (not premultiplied) RGBA, the form every viewer expects. The
// reader takes any PNG colour type and bit depth, including palettes, transparency chunks and
// interlacing, and turns it into 8-bit RGBA, then premultiplies it into the Image layout. Gamma and
// colour profile chunks are ignored. Input is treated as hostile: the signature is checked first,
// libpng refuses headers wider or taller than kMaxPngSide before any pixel memory is allocated,
// ancillary chunks are capped in size, compressed image data beyond what the header's size needs
// is refused before it is inflated (so a small file cannot inflate to gigabytes, and the work is
// bounded by the size the header promises), and every libpng error comes back as a message in `error`
// (the decoder itself does not log). Decoding then encoding a decoded image gives the same pixels.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Image.hpp"

namespace platform {

inline constexpr int kMaxPngSide = 8192;
inline constexpr std::size_t kMaxPngFileBytes = std::size_t(128) << 20;

std::vector<std::uint8_t> encodePng(const Image& image);
// A picture of the screen: 8-bit RGB without alpha (premultiplied colour, i.e. over black), written
// for speed rather than size. Empty on failure (logged).
std::vector<std::uint8_t> encodeOpaquePng(const Image& image);
// As encodePng (straight RGBA), written for speed rather than size, for pictures made while the
// player waits.
std::vector<std::uint8_t> encodeQuickPng(const Image& image);
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

bool savePng(const Image& image, const std::filesystem::path& file);
// Files over kMaxPngFileBytes are refused unread.
std::optional<Image> loadPng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace platform
