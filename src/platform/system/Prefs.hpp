#pragma once
// Prefs: the player's preferences, a small typed key-value store kept in one JSON file.
//
//   platform::Prefs prefs(storage.saveFolder() / "prefs.json", &storage);   // loads at once
//   prefs.setInt("music", 1);
//   float volume = prefs.getFloat("volume", 0.8f);
//   prefs.save();                                                 // false (and logged) on failure
//
// Each key holds one int, float or string; setting a key with another type replaces it. A getter
// asked for another type than the key holds returns its default, as game engines' prefs do. keys()
// is sorted. Changes live in memory until save(), which goes through writeFileSafely() (the given
// storage's, so its fault switch applies); the folder must already exist (Storage::ensureFolders).
// Keys and strings must be UTF-8 and floats finite: anything else is refused with an error line,
// so a save can never fail on them.
//
// The file is {"ints":{...},"floats":{...},"strings":{...}}; floats are written with enough digits
// to read back bit for bit. A file that cannot be used (unreadable, over kMaxFileBytes, bad JSON,
// wrong shapes, a key under two types) counts as empty and is logged with one error line. It is
// renamed to "<name>.unreadable" (or "<name>.unreadable-N" when that is taken) at once, so the next
// save cannot overwrite it and nothing is deleted. Should that rename fail, save() tries again and
// refuses to write until the bad file is out of the way. A missing file is simply empty.
//
// Not thread-safe: the game uses it from the main thread.
#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Storage;

class Prefs {
   public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // `storage`, when given, writes the file and must outlive the prefs.
    explicit Prefs(std::filesystem::path file, const Storage* storage = nullptr);

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string def = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    std::vector<std::string> keys() const;

    bool save();

    // Every key with its value, flat, for the state dump.
    nlohmann::json toJson() const;
    const std::filesystem::path& file() const { return file_; }

   private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    bool moveBadFileAside(std::string& outcome);
    void set(std::string_view key, Value value);
    template <typename T>
    const T* find(std::string_view key) const;

    std::filesystem::path file_;
    const Storage* storage_ = nullptr;
    Values values_;
    bool badFileInTheWay_ = false;
};

}  // namespace platform
