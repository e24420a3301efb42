#include "support/CollidingKeys.hpp"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace testsupport {

namespace {

// libstdc++'s _Hash_bytes on 64-bit: its multiplier and std::hash's seed.
constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995u;
constexpr std::uint64_t kSeed = 0xc70f6907u;

constexpr std::uint64_t inverse(std::uint64_t a) {
    std::uint64_t x = a;  // right to 3 bits for odd a; each step doubles that
    for (int k = 0; k < 5; ++k) x *= 2 - a * x;
    return x;
}
constexpr std::uint64_t kMulInverse = inverse(kMul);
static_assert(kMul * kMulInverse == 1);

// Its own inverse, as the shift is more than half the width.
constexpr std::uint64_t shiftMix(std::uint64_t v) { return v ^ (v >> 47); }

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Every byte from ' ' to '~', eight at a time: no high bit, adding 0x60 sets it (at least ' '),
// adding 1 does not (at most '~'). No byte carries into the next.
bool printable(std::uint64_t w) {
    constexpr std::uint64_t high = 0x8080808080808080u, ones = 0x0101010101010101u;
    return ((w & high) | (~(w + 0x60 * ones) & high) | ((w + ones) & high)) == 0;
}

}  // namespace

std::vector<std::string> collidingKeys(std::size_t count) {
    // The state after both words of a 16-byte key that gives the target hash.
    const std::uint64_t target = std::hash<std::string_view>()("Item0");
    const std::uint64_t last = shiftMix(shiftMix(target) * kMulInverse);
    const std::uint64_t start = kSeed ^ (16 * kMul);
    std::vector<std::string> keys;
    keys.reserve(count);
    // The first word: "Key" and five characters counting up through the digits and letters.
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int place[5] = {};
    // Kept in a register: a word read back after a byte of it was stored waits on the store.
    std::uint64_t first = word("Key00000");
    while (keys.size() < count) {
        const std::uint64_t afterFirst = (start ^ (shiftMix(first * kMul) * kMul)) * kMul;
        const std::uint64_t mixed = (last * kMulInverse) ^ afterFirst;
        const std::uint64_t second = shiftMix(mixed * kMulInverse) * kMulInverse;
        if (printable(second)) {
            std::string key(8, ' ');
            std::memcpy(key.data(), &first, 8);
            key.append(reinterpret_cast<const char*>(&second), 8);
            keys.push_back(std::move(key));
        }
        for (int i = 4; i >= 0; --i) {
            place[i] = (place[i] + 1) % 62;
            const int shift = 8 * (3 + i);
            first = (first & ~(std::uint64_t(0xFF) << shift)) |
                    std::uint64_t(static_cast<unsigned char>(digits[place[i]])) << shift;
            if (place[i] != 0) break;
        }
    }
    return keys;
}

}  // namespace testsupport
