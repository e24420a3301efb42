#pragma once
// Small text checks shared by the parts that keep or hand on text (preferences, services, labels).
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF. Files and JSON keep only such text.
bool isUtf8(std::string_view text);

}  // namespace platform
