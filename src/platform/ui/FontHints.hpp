#pragma once
// What to install when a label's characters have no glyph in any font fontconfig found. The
// game's texts need Latin letters and the Japanese, Korean and Chinese scripts; Debian packs the
// fonts for those in fonts-dejavu-core and fonts-noto-cjk.
//
//   Log::error("... have no glyph in the fonts \"...\"" + missingGlyphFix(codepoints));
#include <span>
#include <string>

namespace platform {

// "; <what to install>" for the characters that showed no glyph, or "" when no font is meant to
// have them (private-use characters).
std::string missingGlyphFix(std::span<const char32_t> missing);

}  // namespace platform
