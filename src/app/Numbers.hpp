#pragma once
// Every number the command line and the scripts take is read here, whole and within its range. Text
// that is not such a number, or a number that does not fit, is refused with a message naming what
// was given and what is taken, rather than being read as some other number:
//
//   wholeNumber("18446744073709551617", 0, UINT64_MAX, "--seed")
//   // throws "--seed: 18446744073709551617 is not a whole number from 0 to 18446744073709551615"
//   decimalNumber("1e10", 0, 3600, "SECONDS")
//   // throws "SECONDS: 1e10 is not a number from 0 to 3600"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Decimal digits alone: no sign, no spaces, nothing after them.
std::uint64_t wholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max, std::string_view what);

// A decimal number ("2", "-0.5", "1.5e2"), finite, from min to max.
double decimalNumber(std::string_view text, double min, double max, std::string_view what);

// The same readings without throwing: nothing, and the message in `problem`, for a refusal.
std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                                             std::string_view what, std::string& problem);
std::optional<double> readDecimalNumber(std::string_view text, double min, double max, std::string_view what,
                                        std::string& problem);

}  // namespace app
