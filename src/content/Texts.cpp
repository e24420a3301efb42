/*
 * Reads JSON files and looks texts up by key and language, with readJson logging each failure and
 * returning a null value that its callers handle like an empty object.
 */
#include "content/Texts.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"

namespace content {

namespace {

constexpr std::size_t kMaxBytes = 1 << 20;

nlohmann::json readJson(const std::filesystem::path& file) {
    std::string why;
    const auto bytes = platform::readFileBytes(file, kMaxBytes, &why);
    if (!bytes) {
        platform::Log::error("content: could not read " + file.string() + ": " + why);
        return {};
    }
    // With exceptions switched off, a syntax error gives a discarded value, which is tested
    // together with a wrong top-level type.
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        platform::Log::error("content: " + file.string() + " is not a JSON object");
        return {};
    }
    return json;
}

}  // namespace

Texts::Texts(const std::filesystem::path& file) {
    const nlohmann::json json = readJson(file);  // items() keeps no copy
    for (const auto& [key, languages] : json.items()) {
        if (!languages.is_object()) continue;
        // Entries that are not strings are skipped, so a key with no usable text gets no entry at
        // all.
        for (const auto& [language, text] : languages.items())
            if (text.is_string()) texts_[key][language] = text.get<std::string>();
    }
}

// A gap in one language does not fall back to English: a missing key and a missing language both
// give the key itself.
std::string Texts::in(const std::string& key, const std::string& language) const {
    const auto k = texts_.find(key);
    if (k == texts_.end()) return key;
    const auto t = k->second.find(language);
    return t == k->second.end() ? key : t->second;
}

std::string Texts::operator[](const std::string& key) const { return in(key, "en"); }

std::string storePage(const std::filesystem::path& file) {
    const auto json = readJson(file);
    const auto page = json.find("storePage");
    return page != json.end() && page->is_string() ? page->get<std::string>() : std::string();
}

}  // namespace content
