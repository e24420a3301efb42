#pragma once
// The interface texts that come with the pictures, sounds and settings, each in the five languages
// (content/texts.json: key -> {"en", "ja", "ko", "zh-Hans", "zh-Hant"}), so the language system can
// take them over as they are. Until then the English text shows.
#include <filesystem>
#include <map>
#include <string>

namespace content {

inline constexpr const char* kLanguages[] = {"en", "ja", "ko", "zh-Hans", "zh-Hant"};

class Texts {
   public:
    // An unreadable file is logged and leaves every text as its key.
    explicit Texts(const std::filesystem::path& file);
    // The English text of `key`; the key itself when there is none.
    std::string operator[](const std::string& key) const;
    std::string in(const std::string& key, const std::string& language) const;
    // key -> language -> text
    const std::map<std::string, std::map<std::string, std::string>>& all() const { return texts_; }

   private:
    std::map<std::string, std::map<std::string, std::string>> texts_;
};

// The store page of content/store.json; empty when it cannot be read.
std::string storePage(const std::filesystem::path& file);

}  // namespace content
