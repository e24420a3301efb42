#pragma once
// What typed and pasted text may add to a one-line field.
//
//   field->inputFilter = platform::graphemeLimit(20);   // at most 20 user-perceived characters
//   field->inputFilter = platform::digitsOnly(3);       // "0"-"9", at most three
//
// withoutControls() drops what has no place in a one-line name: C0 and C1 control characters, DEL,
// the line and paragraph separators U+2028/U+2029, the bidirectional embeddings, overrides and
// isolates (U+202A-U+202E, U+2066-U+2069), and bytes that are not UTF-8. Characters are counted as
// grapheme clusters (what a reader sees as one letter: a base with its marks, an emoji sequence),
// with pango's segmentation.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using InputFilter =
    std::function<std::string(std::string_view text, std::size_t caret, std::string_view added)>;

std::string withoutControls(std::string_view utf8);
std::size_t graphemeCount(std::string_view utf8);
// The longest start of withoutControls(added) that, inserted at byte `caret` of `text`, leaves at
// most `maxGraphemes` clusters; whole code points only.
std::string fittingInsert(std::string_view text, std::size_t caret, std::string_view added,
                          std::size_t maxGraphemes);

InputFilter graphemeLimit(std::size_t maxGraphemes);
InputFilter digitsOnly(std::size_t maxDigits);

}  // namespace platform
