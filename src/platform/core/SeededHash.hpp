#pragma once
// SeededHash: a hash of text that whoever writes a file cannot aim at, for the tables that hold a
// file's keys.
//
//   std::unordered_set<std::string_view, platform::SeededHash> seen;
//   std::size_t slot = platform::SeededHash()(key) & mask;
//
// std::hash is the same function in every run, so a file can hold keys that all land in one slot
// and turn every look-up into a walk through all of them. This is SipHash-1-3 under a key drawn
// once per process from the system's random source, so which keys collide differs from run to run
// and cannot be known from outside. Nothing may depend on the values beyond equal text hashing
// equal: they change from run to run.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class SeededHash {
   public:
    // The process's key.
    SeededHash();
    // A fixed key: only for checking the function against published values.
    SeededHash(std::uint64_t k0, std::uint64_t k1) : k0_(k0), k1_(k1) {}

    std::size_t operator()(std::string_view text) const noexcept { return sip(text.data(), text.size()); }
    std::uint64_t sip(const void* bytes, std::size_t n) const noexcept;

   private:
    std::uint64_t k0_, k1_;
};

}  // namespace platform
