#pragma once
// The save records as JSON, in the form the .NET reference tool prints and reads:
//   {"class": "PlayerData", "fields": {"level": 3, "storedValues": {"Eyes1": 7}, ...}}
// Every member by name in record order; tables as objects (order kept), lists and arrays as
// arrays, floats JSON cannot hold as the strings "NaN", "Infinity" and "-Infinity". When reading,
// members left out keep the runtime's defaults (0, false, null).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Value.hpp"

namespace game {

// Nothing, and the reason in `why`, when `root` is not one of the three records, or when its JSON
// would take more than `budget` bytes (pass the file's budget, Reader::budget()).
std::optional<nlohmann::ordered_json> recordToJson(const platform::nrbf::Value& root, std::string* why,
                                                   std::size_t budget = platform::nrbf::Budget::kCeiling);
std::optional<platform::nrbf::Value> recordFromJson(const nlohmann::ordered_json& json, std::string* why);

// The reference tool's layout: one member a line, values written compactly.
std::string printRecordJson(const nlohmann::ordered_json& json);

}  // namespace game
