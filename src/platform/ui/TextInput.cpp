/*
 * Filters for what may be typed or pasted into a text. Input is UTF-8: decode() walks it by code
 * point, withoutControls() drops what a field should not hold, and graphemeCount() measures length
 * as a reader sees it. fittingInsert() combines them to return the part of an insert that fits,
 * and the two factories wrap such rules as an InputFilter.
 */
#include "platform/ui/TextInput.hpp"

#include <pango/pango.h>

#include <vector>

namespace platform {

namespace {

// The code point at `at` and its length; length 0 for a malformed sequence.
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > s.size()) return {0, 0};
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t i = 1; i < n; ++i) {
        const auto k = static_cast<unsigned char>(s[at + i]);
        if ((k & 0xC0) != 0x80) return {0, 0};
        c = c << 6 | (k & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. The bytes C1 81
    // decode to 0x41, below 0x80, and are refused as an overlong form.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, n};
}

// Covers tabs, line breaks and the marks that override or isolate text direction. The zero-width
// joiner is not among them, so joined emoji stay whole.
bool unwanted(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string withoutControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, n] = decode(utf8, at);
        if (n == 0) {
            // Skipping a single byte lets reading resume at the next good character: "a", a stray
            // FF, "b" gives "ab".
            ++at;
            continue;
        }
        if (!unwanted(c)) out.append(utf8.substr(at, n));
        at += n;
    }
    return out;
}

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const glong chars = g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()));
    // Pango wants one entry more than there are characters, for the position after the last. The
    // loop below leaves that one out: "e" with a combining accent has two characters and three
    // entries, but counts as 1.
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, pango_language_get_default(),
                        attrs.data(), static_cast<int>(attrs.size()));
    std::size_t clusters = 0;
    for (glong i = 0; i < chars; ++i) clusters += attrs[static_cast<std::size_t>(i)].is_cursor_position;
    return clusters;
}

std::string fittingInsert(std::string_view text, std::size_t caret, std::string_view added,
                          std::size_t maxGraphemes) {
    caret = std::min(caret, text.size());
    std::string add = withoutControls(added);
    // No cluster is longer than this; a longer paste cannot fit anyway.
    constexpr std::size_t kLongestCluster = 64;
    if (add.size() > maxGraphemes * kLongestCluster) add.resize(maxGraphemes * kLongestCluster);
    std::vector<std::size_t> ends;  // code point ends in `add`
    for (std::size_t at = 0; at < add.size();) {
        at += decode(add, at).second;
        ends.push_back(at);
    }
    // Counts the joined text, since an insert can merge with its neighbours: a combining accent
    // after "e" adds no cluster.
    auto fits = [&](std::size_t bytes) {
        std::string whole(text.substr(0, caret));
        whole.append(add, 0, bytes);
        whole.append(text.substr(caret));
        return graphemeCount(whole) <= maxGraphemes;
    };
    if (ends.empty() || fits(add.size())) return add;
    // More of the insert never makes fewer clusters, so the longest fitting start is found by halving.
    std::size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits (lo = 0: nothing), ends[hi - 1] does not
    // With five one-cluster code points and room for two, mid 2 fits, mid 3 does not, and ends[1]
    // is the cut.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (fits(ends[mid - 1]))
            lo = mid;
        else
            hi = mid;
    }
    // Empty when not even the first code point fits, as in a text already over its limit.
    add.resize(lo == 0 ? 0 : ends[lo - 1]);
    return add;
}

InputFilter graphemeLimit(std::size_t maxGraphemes) {
    return [maxGraphemes](std::string_view text, std::size_t caret, std::string_view added) {
        return fittingInsert(text, caret, added, maxGraphemes);
    };
}

InputFilter digitsOnly(std::size_t maxDigits) {
    return [maxDigits](std::string_view text, std::size_t, std::string_view added) {
        std::string out;
        // The limit counts the bytes already in the text. With "12" present and a maximum of 4,
        // adding "3a45" gives "34".
        for (char c : added)
            if (c >= '0' && c <= '9' && text.size() + out.size() < maxDigits) out += c;
        return out;
    };
}

}  // namespace platform
