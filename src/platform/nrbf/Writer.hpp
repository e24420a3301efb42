#pragma once
// nrbf::Writer: lays a Value out as the .NET runtime's BinaryFormatter does, so the runtime reads
// the game's save files and the game reads the runtime's.
//
//   std::vector<std::uint8_t> bytes = nrbf::Writer("DressUp, Version=1.0.0.0").write(root);
//
// The stream is the header, one library record naming the caller's library (used by every class
// that is not a runtime class), the root class record, then every object it refers to in the order
// first met (breadth first), and the end record. A class record carries its member types the first
// time a class shape occurs; later objects of the same shape are ClassWithId records. Structs
// (Object::valueType) are written inline; other objects and arrays once, then referred to. Equal
// strings are written once and referred to after that; a runtime class without members (an equality
// comparer) is a stateless singleton in the runtime and is written once. Object ids are numbered as
// the runtime numbers them, so a record the runtime wrote comes out byte for byte (the library name
// aside). Runs of nulls in arrays use the null-run records. The root must be an object, and every
// value must fit its declared type (an int32 for an Int32 member, a string or null for a String
// one); otherwise write() gives no bytes, rather than a file that reads back different. Nor does it
// write what a reader with the same Limits would refuse (text over the limit or not UTF-8, too many
// elements, nesting too deep, a file too large or needing more than its budget to read); error()
// then says what and where, so the caller can keep the old file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

class Writer {
   public:
    explicit Writer(std::string library, Limits limits = {})
        : library_(std::move(library)), limits_(limits) {}

    std::vector<std::uint8_t> write(const Value& root);
    const std::string& error() const { return error_; }

   private:
    std::string library_;
    Limits limits_;
    std::string error_;
};

}  // namespace platform::nrbf
