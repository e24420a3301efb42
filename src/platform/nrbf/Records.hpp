#pragma once
// The record kinds of a BinaryFormatter stream and the fixed names of the runtime's library, shared
// by the reader and the writer. Internal to platform/nrbf.
#include <cstdint>

namespace platform::nrbf {

enum class RecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// BinaryArray shapes; only the plain one-dimensional array occurs in the game's files.
constexpr std::uint8_t kSingleArray = 0;

}  // namespace platform::nrbf
