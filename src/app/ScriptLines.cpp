#include "app/ScriptLines.hpp"

#include <cctype>
#include <istream>
#include <stdexcept>
#include <streambuf>

namespace app {

bool ScriptLines::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!buf || !in_.good()) return false;
    const auto tooLong = [&] {
        return std::length_error("the line is longer than " + std::to_string(kMaxLineBytes) +
                                 " bytes, the most a line may have; it begins: " + excerpt(line, 60, false));
    };
    bool any = false;
    for (auto c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
        // One byte to spare for the "\r" of a "\r\n".
        if (line.size() > kMaxLineBytes + 1) throw tooLong();
    }
    if (!any) {
        in_.setstate(std::ios::eofbit);
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineBytes) throw tooLong();
    ++number_;
    return true;
}

std::string excerpt(std::string_view text, std::size_t most, bool sayHowLong) {
    if (text.size() <= most) return std::string(text);
    std::size_t cut = most;
    // Back to the first byte of a character, so the cut leaves whole UTF-8 sequences; no further
    // than a sequence is long, so text that is not UTF-8 still shows.
    while (cut + 3 > most && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string shown(text.substr(0, cut));
    shown += "...";
    if (sayHowLong) shown += " (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

std::vector<std::string> splitWords(const std::string& line, std::string* rest) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (words.size() == 1 && rest) *rest = line.substr(i);
        std::string word;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    if (rest && words.size() < 2) rest->clear();
    return words;
}

}  // namespace app
