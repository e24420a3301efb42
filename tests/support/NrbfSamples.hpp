#pragma once
// The files the .NET runtime's own formatter wrote (tests/data/nrbf), each with its JSON read-back.
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

inline const char* const kNrbfSamples[] = {"player-basic", "player-empty", "history-basic", "labels-basic"};

// The library name the reference tool's files carry.
inline const std::string kPeerLibrary = "nrbfpeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::vector<std::uint8_t> loadNrbfSample(const std::string& name) {
    std::ifstream in(std::string(DRESSUP_TEST_DATA) + "/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline nlohmann::ordered_json loadNrbfSampleJson(const std::string& name) {
    std::ifstream in(std::string(DRESSUP_TEST_DATA) + "/nrbf/" + name);
    return nlohmann::ordered_json::parse(in);
}

}  // namespace testsupport
