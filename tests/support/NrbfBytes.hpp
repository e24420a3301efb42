#pragma once
// Save-file bytes laid out by hand, for files the writers never make.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct NrbfBytes {
    std::vector<std::uint8_t> b;
    NrbfBytes& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    NrbfBytes& i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    // A length-prefixed string.
    NrbfBytes& str(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t c = n & 0x7F;
            n >>= 7;
            b.push_back(n ? c | 0x80 : c);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The stream header and the library (id 2).
    NrbfBytes& header(const std::string& library = "Game") {
        return u8(0).i32(1).i32(-1).i32(1).i32(0).u8(12).i32(2).str(library);
    }
    // PersistentData whose one member refers to object 3, which the caller adds.
    NrbfBytes& labelsRecord(const std::string& library = "Game") {
        return header(library)
            .u8(5)
            .i32(1)
            .str("PersistentData")
            .i32(1)
            .str("SavedFileText")
            .u8(6)
            .i32(2)
            .u8(9)
            .i32(3);
    }
};

}  // namespace testsupport
