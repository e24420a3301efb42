#include "app/Numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/ScriptLines.hpp"

namespace app {

namespace {

// As the message shows what was given: cut, so a huge word cannot make a huge message.
std::string given(std::string_view text) { return text.empty() ? std::string("\"\"") : excerpt(text); }

std::string decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace

std::optional<std::uint64_t> readWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                                             std::string_view what, std::string& problem) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign for an unsigned type and says when the digits overflow.
    const bool digits = !text.empty() && text.front() >= '0' && text.front() <= '9';
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    if (digits && error == std::errc() && stop == end && v >= min && v <= max) return v;
    problem = std::string(what) + ": " + given(text) + " is not a whole number from " + std::to_string(min) +
              " to " + std::to_string(max);
    return std::nullopt;
}

std::optional<double> readDecimalNumber(std::string_view text, double min, double max, std::string_view what,
                                        std::string& problem) {
    double v = 0;
    const char* end = text.data() + text.size();
    // A leading sign only as '-': from_chars reads no '+', and "inf" and "nan" are not finite.
    const auto [stop, error] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (!text.empty() && error == std::errc() && stop == end && std::isfinite(v) && v >= min && v <= max)
        return v;
    problem = std::string(what) + ": " + given(text) + " is not a number from " + decimal(min) + " to " +
              decimal(max);
    return std::nullopt;
}

std::uint64_t wholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                          std::string_view what) {
    std::string problem;
    if (const auto v = readWholeNumber(text, min, max, what, problem)) return *v;
    throw std::invalid_argument(problem);
}

double decimalNumber(std::string_view text, double min, double max, std::string_view what) {
    std::string problem;
    if (const auto v = readDecimalNumber(text, min, max, what, problem)) return *v;
    throw std::invalid_argument(problem);
}

}  // namespace app
