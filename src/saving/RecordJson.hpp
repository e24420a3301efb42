#pragma once
// The save records as JSON, in the form the .NET reference tool prints and reads:
//   {"class": "PlayerData", "fields": {"level": 3, "storedValues": {"Eyes1": 7}, ...}}
// Every member by name in record order; tables as objects (order kept), lists and arrays as
// arrays, floats JSON cannot hold as the strings "NaN", "Infinity" and "-Infinity". When reading,
// members left out keep the runtime's defaults (0, false, null).
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Value.hpp"

namespace game {

// Nothing, and the reason in `why`, when `root` is not one of the three records, or when its JSON
// would take more than `budget` bytes (pass the file's budget, Reader::budget()).
std::optional<nlohmann::ordered_json> recordToJson(const platform::nrbf::Value& root, std::string* why,
                                                   std::size_t budget = platform::nrbf::Budget::kCeiling);
std::optional<platform::nrbf::Value> recordFromJson(const nlohmann::ordered_json& json, std::string* why);

// JSON text as the reference tool's records are read: objects keep their members' order, and a
// member given twice keeps its first place and its last value. Each member is placed with a few
// comparisons whatever the object's size (a file's table may hold hundreds of thousands); when
// given, `longestKeySearch` is set to the most members any one key was compared with. Nothing, and
// the reason in `why`, for text that is not JSON.
std::optional<nlohmann::ordered_json> readJson(std::span<const std::uint8_t> text, std::string* why,
                                               std::size_t* longestKeySearch = nullptr);

// The reference tool's layout: one member a line, values written compactly.
std::string printRecordJson(const nlohmann::ordered_json& json);

}  // namespace game
