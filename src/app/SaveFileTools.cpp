/*
 * Converts save files to JSON and back for the command line. Inspecting decodes the bytes into a
 * record and prints it as JSON; packing parses JSON into a record and encodes it again. Each step
 * runs only when the one before gave a result, and a failure ends the tool with one message on
 * `err` and status 1. Packing builds the whole file in memory before it touches the output, so bad
 * input leaves an existing file alone.
 */
#include "app/SaveFileTools.hpp"

#include <new>
#include <ostream>

#include "platform/core/Log.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"
#include "platform/system/Storage.hpp"
#include "saving/RecordFormat.hpp"
#include "saving/RecordJson.hpp"

namespace app {

namespace {
// 64 MiB, handed to readFileBytes as the most it may read of the JSON.
constexpr std::size_t kMaxJsonBytes = 64u << 20;
// A record is three levels deep; the limit leaves room and keeps the parser's stack small.
constexpr int kMaxJsonDepth = 64;

// Where the JSON nests deeper than the limit (outside its strings), or npos.
std::size_t tooDeepAt(const std::vector<std::uint8_t>& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = static_cast<char>(text[i]);
        if (inString) {
            // Skips the byte after a backslash, so an escaped quote does not end the string and
            // brackets behind it still count as text. A backslash at the very end just ends the
            // loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open bracket still passes; the 65th is reported by its byte offset.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

int inspectSaveFile(const std::string& file, std::ostream& out, std::ostream& err) {
    platform::nrbf::Limits limits;
    std::string why;
    // The same limits bound the file's size here and the decoding by the reader below.
    auto bytes = platform::readFileBytes(file, limits.maxBytes, &why);
    if (!bytes) {
        err << "dressup inspect: cannot read " << why << "\n";
        return 1;
    }
    platform::nrbf::Reader reader(limits);
    auto root = reader.read(*bytes);
    if (!root) {
        err << "dressup inspect: " << file << " is not a save file: " << reader.error() << "\n";
        return 1;
    }
    try {
        // The conversion works with the budget of the reader that decoded the record, so `reader`
        // must still be alive here.
        auto json = game::recordToJson(*root, &why, reader.budget());
        if (!json) {
            err << "dressup inspect: " << file << ": " << why << "\n";
            return 1;
        }
        out << game::printRecordJson(*json);
    } catch (const std::bad_alloc&) {
        err << "dressup inspect: " << file << ": out of memory while printing it\n";
        return 1;
    }
    return 0;
}

int packSaveFile(const std::string& jsonFile, const std::string& outFile, std::ostream& err) {
    std::string why;
    auto bytes = platform::readFileBytes(jsonFile, kMaxJsonBytes, &why);
    if (!bytes) {
        err << "dressup pack: cannot read " << why << "\n";
        return 1;
    }
    // Has to come before readJson: the depth limit protects the parser only if the text is
    // measured first.
    if (std::size_t at = tooDeepAt(*bytes); at != std::string::npos) {
        err << "dressup pack: " << jsonFile << " nests deeper than " << kMaxJsonDepth << " levels at byte "
            << at << "\n";
        return 1;
    }
    auto json = game::readJson(*bytes, &why);
    if (!json) {
        err << "dressup pack: " << jsonFile << " is not valid JSON\n";
        return 1;
    }
    auto root = game::recordFromJson(*json, &why);
    if (!root) {
        err << "dressup pack: " << jsonFile << ": " << why << "\n";
        return 1;
    }
    platform::nrbf::Writer writer(game::kSaveLibrary);
    auto encoded = writer.write(*root);
    // An empty result is how the writer reports failure. The output file has not been opened yet,
    // which is what the message promises.
    if (encoded.empty()) {
        err << "dressup pack: " << outFile << " is left as it was: " << writer.error() << "\n";
        return 1;
    }
    // The safe write reports through the log; show its line here.
    platform::ScopedMemorySink log;
    if (!platform::writeFileSafely(outFile, encoded)) {
        err << "dressup pack: cannot write " << outFile;
        // Only the last logged line is shown; with none, the message ends at the file name.
        if (auto lines = log->lines(); !lines.empty()) err << ": " << lines.back().text;
        err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
