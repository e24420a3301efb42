/*
 * Keeps typed settings in one in-memory map and stores them as JSON with a section per value type.
 * The constructor loads the file; after that getters and setters touch only the map, and changes
 * reach the disk when save() is called. A file that cannot be used is moved aside and the map
 * starts empty. While that move has not succeeded, badFileInTheWay_ makes save() try it again and
 * refuse to write if it fails, so the old contents are not lost.
 */
#include "platform/system/Prefs.hpp"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/core/Text.hpp"
#include "platform/system/FileErrors.hpp"
#include "platform/system/Storage.hpp"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One section of the file per value type, in the order of the variant's alternatives.
constexpr std::array<const char*, 3> kSections{"ints", "floats", "strings"};

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<int> readInt(const json& value) {
    // Unsigned comes first because is_number_integer() is true for it as well, and a huge unsigned
    // value could wrap to a negative one when read as int64. 3000000000 is refused here rather
    // than becoming -1294967296.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= std::uint64_t(INT_MAX) ? std::optional<int>(int(n)) : std::nullopt;
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX ? std::optional<int>(int(n)) : std::nullopt;
}

// Written floats are exact doubles; anything outside float's range would be undefined to convert.
std::optional<float> readFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    // A whole number is accepted too, so a 2 typed by hand under "floats" reads as 2.0; 1e39 fits
    // a double but is refused below.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return std::nullopt;
    return float(d);
}

template <typename Value>
std::optional<Value> readValue(std::size_t section, const json& value) {
    if (section == 0) {
        if (auto n = readInt(value)) return Value(*n);
    } else if (section == 1) {
        if (auto f = readFloat(value)) return Value(*f);
    } else if (value.is_string()) {
        return Value(value.get<std::string>());
    }
    return std::nullopt;
}

// Fills `out` from one section; what is wrong with it, or "" when it fits.
template <typename Values>
std::string readSection(const json& doc, std::size_t section, Values& out) {
    const char* name = kSections[section];
    // A missing section counts as an empty one.
    if (!doc.contains(name)) return "";
    const json& entries = doc.at(name);
    if (!entries.is_object()) return inQuotes(name) + " is not an object";
    for (const auto& [key, value] : entries.items()) {
        auto parsed = readValue<typename Values::mapped_type>(section, value);
        if (!parsed) return inQuotes(std::string(name) + "." + key) + " has the wrong type";
        // All three sections fill the same map, so a key under both "ints" and "strings" is caught
        // here.
        if (!out.emplace(key, std::move(*parsed)).second)
            return "the key " + inQuotes(key) + " appears twice";
    }
    return "";
}

// Gives "" on success. On a problem `out` may already hold entries from earlier sections, so the
// caller must discard it. An empty file ends up as bad JSON.
template <typename Values>
std::string parseFile(const std::vector<std::uint8_t>& bytes, Values& out) {
    json doc;
    try {
        doc = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {  // a number beyond a double is out_of_range, not parse_error
        return std::string("bad JSON: ") + e.what();
    }
    if (!doc.is_object()) return "the top level is not an object";
    for (std::size_t section = 0; section < kSections.size(); ++section) {
        if (auto problem = readSection(doc, section, out); !problem.empty()) return problem;
    }
    return "";
}

template <typename Value>
json toJsonValue(const Value& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

}  // namespace

Prefs::Prefs(fs::path file, const Storage* storage) : file_(std::move(file)), storage_(storage) { load(); }

void Prefs::load() {
    std::error_code ec;
    // Checks the link rather than what it points to, so a dangling symlink is not mistaken for a
    // first run.
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;  // first run
    std::string problem;
    if (auto bytes = readFileBytes(file_, kMaxFileBytes, &problem)) problem = parseFile(*bytes, values_);
    if (problem.empty()) return;
    // Drops what was read before the problem turned up; otherwise the game would start with half
    // of its settings.
    values_.clear();
    // Set before the move is tried, so that a failed move leaves save() blocked.
    badFileInTheWay_ = true;
    std::string outcome;
    moveBadFileAside(outcome);
    Log::error("prefs: could not use " + inQuotes(file_.string()) + " (" + problem + "); started empty, " +
               outcome);
}

// Clears the flag only once the rename has worked. Either way `outcome` gets the words that finish
// the caller's log line.
bool Prefs::moveBadFileAside(std::string& outcome) {
    const auto aside = unreadableName(file_);
    std::error_code ec;
    if (aside) fs::rename(file_, *aside, ec);
    if (!aside || ec) {
        const std::string why = aside ? describeWriteError(ec.value(), file_) : "no free name";
        outcome = "could not move it aside (" + why + ") so it will not be saved over";
        return false;
    }
    badFileInTheWay_ = false;
    outcome = "kept it as " + inQuotes(aside->string());
    return true;
}

template <typename T>
const T* Prefs::find(std::string_view key) const {
    const auto it = values_.find(key);
    // A key held under another type gives null just as a missing one does, so getInt on a stored
    // float returns the default instead of converting.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::getInt(std::string_view key, int def) const {
    const int* value = find<int>(key);
    return value ? *value : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    const float* value = find<float>(key);
    return value ? *value : def;
}

std::string Prefs::getString(std::string_view key, std::string def) const {
    const std::string* value = find<std::string>(key);
    return value ? *value : def;
}

// Keys and strings must be UTF-8 because dump() in save() throws on anything else; refusing them
// here keeps one bad entry from stopping the whole save. A key has one value of one type: setting
// it again replaces both.
void Prefs::set(std::string_view key, Value value) {
    if (!isUtf8(key)) {
        Log::error("prefs: refused a key that is not UTF-8");
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::setInt(std::string_view key, int value) { set(key, value); }

void Prefs::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::error("prefs: refused " + inQuotes(key) + ": JSON cannot keep a float that is not finite");
        return;
    }
    set(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (!isUtf8(value)) {
        Log::error("prefs: refused " + inQuotes(key) + ": the text is not UTF-8");
        return;
    }
    set(key, std::string(value));
}

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
    // Erasing through the iterator avoids building a std::string from the key.
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void Prefs::deleteAll() { values_.clear(); }

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& entry : values_) result.push_back(entry.first);
    return result;
}

bool Prefs::save() {
    std::string outcome;
    // Tries the move again at each save, so saving works once the cause, such as a read-only
    // folder, is gone.
    if (badFileInTheWay_ && !moveBadFileAside(outcome)) {
        Log::error("prefs: did not save " + inQuotes(file_.string()) + ": the unreadable file there " +
                   outcome);
        return false;
    }
    json doc = json::object();
    // Sections without entries are written as empty objects.
    for (const char* section : kSections) doc[section] = json::object();
    // The variant's index picks the section: an int has index 0 and goes under "ints", a string
    // has index 2 and goes under "strings". Reordering the alternatives or kSections alone would
    // file values under the wrong type.
    for (const auto& [key, value] : values_) doc[kSections[value.index()]][key] = toJsonValue(value);
    const std::string text = doc.dump(2) + "\n";
    return storage_ ? storage_->writeFileSafely(file_, text) : writeFileSafely(file_, text);
}

// A flat object of key to value, without the sections. It is not the file's format: load() looks
// for entries only inside the sections.
json Prefs::toJson() const {
    json result = json::object();
    for (const auto& [key, value] : values_) result[key] = toJsonValue(value);
    return result;
}

}  // namespace platform
