/*
 * Checks which font packages are suggested for characters that could not be drawn, comparing the
 * whole hint so that its wording and the order of the packages count too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/FontHints.hpp"

namespace {

// The package to install follows the script of the characters that showed as boxes.
TEST(MissingGlyphFix, NamesThePackageForTheScript) {
    struct Case {
        const char* what;
        std::vector<char32_t> missing;
        const char* packages;  // what follows "sudo apt install "; null: no fix
    };
    // A package is named once however many characters need it: two kana give a single
    // fonts-noto-cjk. Private-use characters add nothing, so beside Han only the Han package
    // remains.
    const Case cases[] = {
        {"Latin", {U'A', U'é'}, "fonts-dejavu-core"},
        {"Cyrillic", {U'Ж'}, "fonts-dejavu-core"},
        {"Japanese kana", {U'あ', U'カ'}, "fonts-noto-cjk"},
        {"Han", {U'中'}, "fonts-noto-cjk"},
        {"Hangul", {U'한'}, "fonts-noto-cjk"},
        {"full-width forms", {U'！'}, "fonts-noto-cjk"},
        {"Devanagari", {U'क'}, "fonts-noto-core"},
        {"Latin and Korean", {U'a', U'한'}, "fonts-dejavu-core fonts-noto-cjk"},
        {"private use, which no font is meant to have", {U'\U0010FFFD', U'\uE000'}, nullptr},
        {"private use beside Han", {U'\uE000', U'中'}, "fonts-noto-cjk"},
        {"nothing", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fix = platform::missingGlyphFix(c.missing);
        // Handled first, because the text built below cannot be joined with a null pointer.
        if (!c.packages) {
            EXPECT_EQ(fix, "");
            continue;
        }
        EXPECT_EQ(fix,
                  std::string("; install the fonts that have them (sudo apt install ") + c.packages + ")");
    }
}

}  // namespace
