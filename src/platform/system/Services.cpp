/*
 * Supplies the empty default record and the link check: isWebLink() strips the scheme, looks at
 * what follows it, then tests the characters of the whole text.
 */
#include "platform/system/Services.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Text.hpp"

namespace platform {
using nlohmann::json;

namespace {

// Only `text` is lowered, so the prefix must be given in lower case. The size test keeps
// std::equal from reading past the end.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

json Services::record() const { return json::object(); }

bool isWebLink(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    const bool clean = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    return clean && isUtf8(url);
}

}  // namespace platform
