// The seeded hash is SipHash-1-3 (the published values under the key 00..0f), and keys that share
// one std::hash get hashes of their own under the process's key.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/core/SeededHash.hpp"
#include "support/CollidingKeys.hpp"

TEST(SeededHash, GivesSipHash13sPublishedValues) {
    struct Case {
        std::size_t length;  // of the message 00, 01, 02, ...
        std::uint64_t hash;
    };
    // From the reference implementation's vectors, for each way a message ends in its last word.
    const Case cases[] = {
        {0, 0xabac0158050fc4dcu},  {1, 0xc9f49bf37d57ca93u},  {7, 0xd3927d989bb11140u},
        {8, 0x369095118d299a8eu},  {15, 0xd320d86d2a519956u}, {16, 0xcc4fdd1a7d908b66u},
        {63, 0x9d199062b7bbb3a8u},
    };
    const platform::SeededHash reference(0x0706050403020100u, 0x0f0e0d0c0b0a0908u);
    std::uint8_t message[64];
    for (int i = 0; i < 64; ++i) message[i] = static_cast<std::uint8_t>(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(reference.sip(message, c.length), c.hash);
    }
}

TEST(SeededHash, SpreadsKeysThatShareOneStdHash) {
    const auto keys = testsupport::collidingKeys(2000);
    const platform::SeededHash hash;
    std::set<std::size_t> hashes, lowBits;
    for (const std::string& k : keys) {
        hashes.insert(hash(k));
        lowBits.insert(hash(k) & 0xFFFFF);
        EXPECT_EQ(hash(k), platform::SeededHash()(std::string(k)));  // one key for the whole run
    }
    EXPECT_EQ(hashes.size(), keys.size());
    // 2,000 keys in a million slots: a few share one by chance, never many.
    EXPECT_GE(lowBits.size(), keys.size() - 20);
}
