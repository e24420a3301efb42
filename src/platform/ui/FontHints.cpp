#include "platform/ui/FontHints.hpp"

#include <utility>

namespace platform {
namespace {

bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals and punctuation, kana, Hangul jamo, Han
           (c >= 0xA960 && c <= 0xA97F) ||  // Hangul jamo extended
           (c >= 0xAC00 && c <= 0xD7FF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // half- and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // Han extensions
}

// Latin, Greek and Cyrillic, with their punctuation: what DejaVu Sans covers.
bool isWestern(char32_t c) {
    return c < 0x0530 || (c >= 0x1E00 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF);
}

bool isPrivateUse(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

}  // namespace

std::string missingGlyphFix(std::span<const char32_t> missing) {
    bool cjk = false, western = false, other = false;
    for (const char32_t c : missing) {
        if (isPrivateUse(c)) continue;
        if (isCjk(c))
            cjk = true;
        else if (isWestern(c))
            western = true;
        else
            other = true;
    }
    std::string packages;
    for (const auto& [needed, package] :
         {std::pair{western, "fonts-dejavu-core"}, std::pair{cjk, "fonts-noto-cjk"},
          std::pair{other, "fonts-noto-core"}})
        if (needed) packages += (packages.empty() ? "" : " ") + std::string(package);
    if (packages.empty()) return "";
    return "; install the fonts that have them (sudo apt install " + packages + ")";
}

}  // namespace platform
