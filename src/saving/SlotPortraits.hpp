#pragma once
// SlotPortraits: the save card's decoded portraits, one set per engine (`SlotPortraits::of(engine)`).
//
// Portraits are decoded once per file: the decoded picture is kept by path and the file's
// modification time and size, so turning pages back and forth decodes nothing twice. A portrait
// that cannot be shown (undecodable, over kMaxPortraitSide a side or kMaxPortraitBytes) shows the
// slot as without picture and is logged once for that state of the file. Only kCached pictures are
// kept, the least recently shown let go first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/render/Sprite.hpp"

namespace platform {
class Engine;
}

namespace game {

inline constexpr int kMaxPortraitSide = 2048;
inline constexpr std::size_t kMaxPortraitBytes = std::size_t(16) << 20;

class SlotPortraits {
   public:
    // Enough for the pages either side of the one shown; a player paging through all 999 must not
    // keep every portrait (three quarters of a megabyte each) in memory.
    static constexpr std::size_t kCached = 24;

    static SlotPortraits& of(const platform::Engine& engine);

    // The portrait in the file at `path`, decoded or from the cache; none when there is no file or
    // it cannot be shown.
    std::optional<platform::Sprite> at(const std::string& path);
    // Forgets every decoded portrait (a written or deleted file is seen anew anyway).
    void forget() { cache_.clear(); }

   private:
    struct Cached {
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::optional<platform::Sprite> sprite;  // none: the file cannot be shown (logged once)
        std::uint64_t used = 0;
    };
    std::map<std::string, Cached> cache_;
    std::uint64_t uses_ = 0;
};

}  // namespace game
