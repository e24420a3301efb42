/*
 * Hashes a byte range to 64 bits with one mixing round per 8-byte word and three to finish.
 * Hashers made without arguments copy one key, drawn at first use, so they agree with each other
 * within a run. Each call keeps its working state on the stack and only reads the hasher's key.
 */
#include "platform/core/SeededHash.hpp"

#include <chrono>
#include <cstring>
#include <random>

namespace platform {

namespace {

struct Key {
    std::uint64_t k0, k1;
};

// Drawn once, on first use from any thread; the same for the whole run.
const Key& processKey() {
    static const Key key = [] {
        Key k{};
        try {
            std::random_device source;
            // The source gives 32 bits a draw, so each half takes two; the cast comes first
            // because shifting a 32-bit value by 32 is undefined.
            k.k0 = (std::uint64_t(source()) << 32) ^ source();
            k.k1 = (std::uint64_t(source()) << 32) ^ source();
        } catch (...) {
            // No random source: the clock and where the key lives, still unknown to a file's writer.
            const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
            k.k0 = static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15u;
            k.k1 = reinterpret_cast<std::uintptr_t>(&k) ^ static_cast<std::uint64_t>(now);
        }
        return k;
    }();
    return key;
}

// b must stay within 1 to 63, as a shift by 64 is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }
    void word(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

}  // namespace

SeededHash::SeededHash() : k0_(processKey().k0), k1_(processKey().k1) {}

std::uint64_t SeededHash::sip(const void* bytes, std::size_t n) const noexcept {
    const auto* p = static_cast<const unsigned char*>(bytes);
    State s{k0_ ^ 0x736f6d6570736575u, k1_ ^ 0x646f72616e646f6du, k0_ ^ 0x6c7967656e657261u,
            k1_ ^ 0x7465646279746573u};
    std::size_t whole = n & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int b = 0; b < 8; ++b) m |= std::uint64_t(p[i + b]) << (8 * b);  // little-endian everywhere
        s.word(m);
    }
    // The length's low byte tops the final word, so trailing zero bytes change the input. With n =
    // 13, whole is 8 and bytes 8 to 12 fill the low five places; with n = 0, nothing is read
    // through p.
    std::uint64_t last = std::uint64_t(n & 0xFF) << 56;
    for (std::size_t b = 0; b < (n & 7); ++b) last |= std::uint64_t(p[whole + b]) << (8 * b);
    s.word(last);
    s.v2 ^= 0xFF;
    for (int r = 0; r < 3; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace platform
