#pragma once
// Keys a hostile file could hold: distinct printable names that all have one std::hash, so a table
// that indexes them by it puts every one in the same slot.
//
//   auto keys = testsupport::collidingKeys(100000);   // 16 bytes each, std::hash equal for all
//
// Made by undoing the last steps of libstdc++'s 64-bit string hash: for a free first half, the
// second half that reaches the chosen hash is computed, and kept when it is printable.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> collidingKeys(std::size_t count);

}  // namespace testsupport
