/*
 * Turns portrait files into sprites and remembers each outcome, failures included. at() compares
 * the file's time and size with the cached entry, decodes on a mismatch, and then trims the cache.
 * The decoding checks run from cheap to costly: file size, bytes read, header dimensions, and last
 * the full PNG decode.
 */
#include "saving/SlotPortraits.hpp"

#include <memory>
#include <system_error>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/Storage.hpp"

namespace game {

using platform::Log;

namespace {

// Reads four bytes, so the caller must make sure that at + 3 lies inside b. The bytes 0, 0, 8, 0
// give 2048.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           std::uint32_t(b[at + 3]);
}

// The header's size, read before any pixel is: a huge picture is refused without decoding it.
std::optional<std::string> oversized(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 24) return std::nullopt;  // the decoder says what is wrong
    // In a PNG the width follows the 8-byte signature and the 4-byte length and type of the first
    // chunk, hence offset 16, with the height at 20.
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    if (w > std::uint32_t(kMaxPortraitSide) || h > std::uint32_t(kMaxPortraitSide))
        return std::to_string(w) + " x " + std::to_string(h) + " px is larger than a portrait";
    return std::nullopt;
}

std::optional<platform::Sprite> decodePortrait(const std::string& path, std::uintmax_t size) {
    auto fail = [&](const std::string& why) -> std::optional<platform::Sprite> {
        Log::error("The portrait " + path + " is not shown: " + why);
        return std::nullopt;
    };
    if (size > kMaxPortraitBytes) return fail(std::to_string(size) + " bytes is larger than a portrait");
    std::string why;
    // The size was measured earlier, in at(); the limit is passed again because the file may have
    // grown since.
    auto bytes = platform::readFileBytes(path, kMaxPortraitBytes, &why);
    if (!bytes) return fail(why);
    if (auto big = oversized(*bytes)) return fail(*big);
    auto image = platform::decodePng(*bytes, &why);
    if (!image || image->empty()) return fail(why.empty() ? "it holds no picture" : why);
    platform::Sprite sprite;
    // The pivot is the picture's middle, 150 by 200 for 300 x 400, and is taken before the image
    // is moved away below.
    sprite.pivot = {image->width() * 0.5f, image->height() * 0.5f};
    sprite.name = std::filesystem::path(path).filename().string();
    sprite.image = std::make_shared<const platform::Image>(std::move(*image));
    return sprite;
}

}  // namespace

SlotPortraits& SlotPortraits::of(const platform::Engine& engine) { return engine.part<SlotPortraits>(); }

std::optional<platform::Sprite> SlotPortraits::at(const std::string& path) {
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(path, ec);
    // The size is asked for only when the time was read, so the first error is not overwritten.
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (ec) {
        cache_.erase(path);
        return std::nullopt;  // no file: the slot simply has no portrait
    }
    auto it = cache_.find(path);
    if (it != cache_.end() && it->second.mtime == mtime && it->second.size == size) {
        it->second.used = ++uses_;
        return it->second.sprite;
    }
    Cached entry{mtime, size, decodePortrait(path, size), ++uses_};
    auto sprite = entry.sprite;
    cache_.insert_or_assign(path, std::move(entry));
    // Only pictures are let go: a file that cannot be shown stays known, so it is logged once.
    std::size_t pictures = 0;
    auto oldest = cache_.end();
    for (auto e = cache_.begin(); e != cache_.end(); ++e)
        if (e->second.sprite) {
            ++pictures;
            if (oldest == cache_.end() || e->second.used < oldest->second.used) oldest = e;
        }
    // A call adds at most one picture, so one erase takes 25 back to 24. The new entry has the
    // highest use count and is not the one dropped.
    if (pictures > kCached) cache_.erase(oldest);
    return sprite;
}

}  // namespace game
