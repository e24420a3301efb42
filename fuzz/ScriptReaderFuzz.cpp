// libFuzzer target: any bytes as a script, and its first line as a command line. What the script
// runner reads before it acts is checked against what it promises: every line it gives is within
// the line bound and is the input's own bytes; a line over the bound is refused with a short
// message; every number is taken only when it is one, whole or decimal, within its range (checked
// against a reading of its own), and a refusal is short whatever the word's size; a command line is
// taken only with every number and size in range and no empty folder or file name. Nothing is
// written and no window opens. Build and run with fuzz/run --target script.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzAssert.hpp"
#include "app/Numbers.hpp"
#include "app/Options.hpp"
#include "app/ScriptLines.hpp"

namespace {

// The longest a refusal may be: the name of what was read, 60 bytes of the word, its size and the
// range.
constexpr std::size_t kMostMessage = 220;

// Whether `word` is decimal digits whose value lies from min to max, compared as digit strings so
// it needs no parsing of its own.
bool wholeInRange(std::string_view word, std::uint64_t min, std::uint64_t max) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    while (word.size() > 1 && word.front() == '0') word.remove_prefix(1);
    auto atMost = [&](std::uint64_t bound) {
        const std::string b = std::to_string(bound);
        return word.size() < b.size() || (word.size() == b.size() && word <= b);
    };
    auto atLeast = [&](std::uint64_t bound) {
        const std::string b = std::to_string(bound);
        return word.size() > b.size() || (word.size() == b.size() && word >= b);
    };
    return atLeast(min) && atMost(max);
}

void checkWhole(const std::string& word, std::uint64_t min, std::uint64_t max) {
    const bool expected = wholeInRange(word, min, max);
    std::string problem;
    if (const auto v = app::readWholeNumber(word, min, max, "N", problem)) {
        FUZZ_ASSERT(expected);
        FUZZ_ASSERT(*v >= min && *v <= max);
        FUZZ_ASSERT(std::strtoull(word.c_str(), nullptr, 10) == *v);
    } else {
        FUZZ_ASSERT(!expected);
        FUZZ_ASSERT(problem.size() <= kMostMessage);
        FUZZ_ASSERT(problem.rfind("N: ", 0) == 0);
    }
}

void checkDecimal(const std::string& word, double min, double max) {
    std::string problem;
    if (const auto v = app::readDecimalNumber(word, min, max, "X", problem)) {
        FUZZ_ASSERT(std::isfinite(*v) && *v >= min && *v <= max);
        // The C library's reading of the same text agrees, and took all of it.
        char* end = nullptr;
        const double c = std::strtod(word.c_str(), &end);
        FUZZ_ASSERT(end == word.c_str() + word.size());
        FUZZ_ASSERT(c == *v);
        FUZZ_ASSERT(word.find_first_of("xXpP") == std::string::npos);  // no hexadecimal
    } else {
        FUZZ_ASSERT(problem.size() <= kMostMessage);
        FUZZ_ASSERT(problem.rfind("X: ", 0) == 0);
    }
}

// The first line's words as a command line, after "--headless" so the script and monkey forms
// are both open to it.
void checkCommandLine(const std::vector<std::string>& words) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), words.begin(), words.end());
    app::Options o;
    const auto problem = app::parseOptions(args, o);
    if (problem) {
        FUZZ_ASSERT(problem->size() <= kMostMessage + 60);
        return;
    }
    FUZZ_ASSERT(o.width >= 90 && o.width <= 8192);
    FUZZ_ASSERT(o.height >= 160 && o.height <= 8192);
    FUZZ_ASSERT(o.monkeyActions >= 0 && o.monkeyActions <= 100000000);
    FUZZ_ASSERT(!o.dataDir || !o.dataDir->empty());
    FUZZ_ASSERT(!o.monkeyTrace || !o.monkeyTrace->empty());
    FUZZ_ASSERT(!o.picturesDir || !o.picturesDir->empty());
    // Headless takes a script or the monkey, never both nor neither.
    if (o.mode == app::Options::Mode::Headless) FUZZ_ASSERT(o.script.empty() != (o.monkeyActions == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    app::ScriptLines lines(in);
    std::string line;
    std::size_t read = 0;  // bytes of the input the lines account for
    bool first = true;
    for (;;) {
        try {
            if (!lines.next(line)) break;
        } catch (const std::length_error& e) {
            // Refused only for a line that is over the bound, and said in a short message.
            const std::size_t newline = input.find('\n', read);
            const std::size_t end = newline == std::string::npos ? input.size() : newline;
            std::size_t length = end - read;
            if (length > 0 && input[end - 1] == '\r') --length;
            FUZZ_ASSERT(length > app::kMaxLineBytes);
            FUZZ_ASSERT(std::string_view(e.what()).size() <= kMostMessage);
            break;
        }
        FUZZ_ASSERT(line.size() <= app::kMaxLineBytes);
        FUZZ_ASSERT(line.find('\n') == std::string::npos);
        FUZZ_ASSERT(input.compare(read, line.size(), line) == 0);
        read += line.size();
        if (read < input.size() && input[read] == '\r') ++read;
        if (read < input.size()) {
            FUZZ_ASSERT(input[read] == '\n');
            ++read;
        }
        FUZZ_ASSERT(lines.number() >= 1);

        std::string rest;
        const std::vector<std::string> words = app::splitWords(line, &rest);
        FUZZ_ASSERT(rest.size() <= line.size());
        FUZZ_ASSERT(line.compare(line.size() - rest.size(), rest.size(), rest) == 0);
        if (words.size() < 2) FUZZ_ASSERT(rest.empty());
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            // The ranges the script and the command line use, and the widest.
            checkWhole(w, 0, 216000);
            checkWhole(w, 1, 100000000);
            checkWhole(w, 90, 8192);
            checkWhole(w, 0, std::numeric_limits<std::uint64_t>::max());
            checkDecimal(w, 0, 3600);
            checkDecimal(w, -100000, 100000);
            // A cut word is its own start, then "... (N bytes)".
            const std::string cut = app::excerpt(w);
            FUZZ_ASSERT(cut.size() <= 60 + 30);
            if (w.size() <= 60) {
                FUZZ_ASSERT(cut == w);
            } else {
                const std::size_t kept = cut.rfind("... (");
                FUZZ_ASSERT(kept != std::string::npos && kept <= 60 && kept + 3 >= 60);
                FUZZ_ASSERT(w.compare(0, kept, cut, 0, kept) == 0);
                FUZZ_ASSERT(cut.substr(kept) == "... (" + std::to_string(w.size()) + " bytes)");
            }
        }
        if (first) checkCommandLine(words);
        first = false;
    }
    FUZZ_ASSERT(read <= input.size());
    return 0;
}
