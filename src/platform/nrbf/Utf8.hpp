#pragma once
// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF),
// as the runtime's strings must be. Internal to platform/nrbf.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::nrbf {

inline bool validUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Names and labels are nearly all ASCII: eight such bytes at a time.
        for (std::uint64_t w; n - i >= 8; i += 8) {
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080u) break;
        }
        if (i == n) break;
        std::uint8_t c = s[i];
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace platform::nrbf
