#pragma once
// nrbf::Reader: turns the bytes of a BinaryFormatter stream into its root Value.
//
//   nrbf::Reader reader;                       // default limits suit the game's save files
//   std::optional<nrbf::Value> root = reader.read(bytes);
//   if (!root) Log::error(reader.error());
//
// Save files come from disk and may be damaged or hostile, so the reader trusts nothing: the total
// size, every string length, every element count and the nesting depth are checked against Limits
// before anything is allocated, and everything made from the file is charged against a byte budget
// (see Budget.hpp), so a small file cannot take much memory; object ids must be unique and positive; every
// reference must name an object the stream defines; reference cycles, unknown record kinds and unsupported
// types are refused. Any failure gives no value and one error line naming the problem and the byte offset. A
// reader can be reused; each read() starts afresh.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/Budget.hpp"
#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

struct Limits {
    std::size_t maxBytes = 16u << 20;
    std::size_t maxStringBytes = 1u << 20;
    std::size_t maxElements = 1u << 20;       // members of a class or items of an array
    std::size_t maxTotalElements = 4u << 20;  // all members and items of the file together
    std::size_t maxObjects = 1u << 20;
    int maxDepth = 64;
    std::size_t maxMemoryBytes = Budget::kCeiling;  // the budget: 4 bytes a file byte, within this
};

class Reader {
   public:
    explicit Reader(Limits limits = {}) : limits_(limits) {}

    std::optional<Value> read(std::span<const std::uint8_t> bytes);
    const std::string& error() const { return error_; }
    // The last read's byte budget; whoever copies records out of its value has one of the same size.
    std::size_t budget() const { return budget_.limit(); }

   private:
    Limits limits_;
    Budget budget_{0};
    std::string error_;
};

}  // namespace platform::nrbf
