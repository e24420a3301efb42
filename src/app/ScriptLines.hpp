#pragma once
// A script read line by line within a bound: a line longer than kMaxLineBytes is refused with its
// number and a cut excerpt, so neither a huge line nor an endless stream without a newline
// (/dev/zero) can take the memory, and words are split as the script runner reads them.
//
//   ScriptLines lines(file);
//   std::string line;
//   while (lines.next(line)) ...   // throws std::length_error on a line over the limit
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;
// What one `type` or `compose` line hands the game: far beyond any field, short of what the text
// shaping can take in one go.
inline constexpr std::size_t kMaxTextBytes = 4096;

class ScriptLines {
   public:
    explicit ScriptLines(std::istream& in) : in_(in) {}
    // The next line without its "\n" or "\r\n"; false at the end of the script.
    bool next(std::string& line);
    // The number of the line next() gave last, from 1.
    int number() const { return number_; }

   private:
    std::istream& in_;
    int number_ = 0;
};

// The start of `text`, cut at a character's boundary to at most `most` bytes, with "..." and (with
// sayHowLong) the whole size when it was cut: what a message quotes of a word or a line.
std::string excerpt(std::string_view text, std::size_t most = 60, bool sayHowLong = true);

// Splits a line into words; quotes group words ("My look"), and `rest` keeps the text after the
// command word as it was typed (for `type`).
std::vector<std::string> splitWords(const std::string& line, std::string* rest);

}  // namespace app
