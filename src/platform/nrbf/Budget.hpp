#pragma once
// nrbf::Budget: the bytes that everything made from one file may take, so that a small file whose
// records refer to one large string many times (or share one long class layout among many objects)
// cannot make its reader, or whoever copies what it read, take gigabytes.
//
//   nrbf::Budget budget(nrbf::Budget::forFile(bytes.size()));
//   if (!budget.take(nrbf::textCost(label.size()))) return fail(budget.message());
//
// The costs are what the values hold rather than every byte the allocator spends on them: the reader
// charges each value it makes once (shared strings and layouts once), and a builder that copies values
// out has a budget of the same size for its copies. A table of 400,000 entries in a 12 MB file fits;
// a file that refers to one long string thousands of times does not.
#include <algorithm>
#include <cstddef>
#include <string>

namespace platform::nrbf {

class Budget {
   public:
    // Four bytes for each byte of the file; never under 1 MiB (a few bytes of null runs stand for
    // thousands of empty slots) nor over 48 MiB.
    static constexpr std::size_t kFloor = 1u << 20;
    static constexpr std::size_t kCeiling = 48u << 20;
    static std::size_t forFile(std::size_t fileBytes, std::size_t ceiling = kCeiling) {
        return std::min(std::max(4 * fileBytes, kFloor), ceiling);
    }

    explicit Budget(std::size_t limit) : limit_(limit) {}

    bool take(std::size_t bytes) {
        if (bytes > limit_ - used_) return false;
        used_ += bytes;
        return true;
    }
    std::size_t limit() const { return limit_; }
    std::size_t used() const { return used_; }
    std::size_t left() const { return limit_ - used_; }
    std::string message() const {
        return "file needs more than " + std::to_string((limit_ + (1u << 20) - 1) >> 20) + " MiB to read";
    }

   private:
    std::size_t limit_;
    std::size_t used_ = 0;
};

// A string of n bytes held on its own.
constexpr std::size_t textCost(std::size_t n) { return n + 16; }
// One value slot of an object or array, or one entry a builder keeps.
constexpr std::size_t kSlotCost = 16;
// An object or an array itself.
constexpr std::size_t kNodeCost = 24;

}  // namespace platform::nrbf
