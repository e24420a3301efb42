// `dressup inspect` and `dressup pack` on input made to hurt: they refuse it with one line and
// leave the output file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/SaveFileTools.hpp"
#include "support/TempDir.hpp"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before packing
// reads it. Earlier contents are replaced, which resets both files for each case.
void writeText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// A missing file reads as "", so a deleted output fails the comparison too.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SaveFileTools, PackRefusesWhatItCannotWriteAndKeepsTheOldFile) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    // Byte 106 counts from 0: the text before the brackets takes bytes 0 to 43 and opens two
    // levels, 62 brackets at 44 to 105 reach level 64, and the next is one too many. The run of 70
    // braces is not valid JSON either, yet depth must be the reason given. The last label is
    // 1048576 + 1 bytes long.
    const Case cases[] = {
        {"a field nested a million deep",
         R"({"class": "PlayerData", "fields": {"level": )" + std::string(1000000, '[') +
             std::string(1000000, ']') + "}}",
         "nests deeper than 64 levels at byte 106"},
        {"objects nested deeper than the limit, brackets in strings aside",
         "{\"class\": \"[[[[\", \"fields\": " + std::string(70, '{') + std::string(70, '}') + "}",
         "nests deeper than 64 levels"},
        {"a label of text that is not UTF-8 escaped in",
         R"({"class": "PersistentData", "fields": {"SavedFileText": ["\udc00"]}})", "is not valid JSON"},
        {"a label over the reader's longest",
         R"({"class": "PersistentData", "fields": {"SavedFileText": [")" + std::string((1u << 20) + 1, 'x') +
             R"("]}})",
         "SavedFileText[0] is text of 1048577 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(dir / "in.json", c.json);
        writeText(dir / "out.fun", "the old file");
        std::ostringstream err;
        EXPECT_EQ(app::packSaveFile((dir / "in.json").string(), (dir / "out.fun").string(), err), 1);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_EQ(readText(dir / "out.fun"), "the old file");
    }
}
