#include <gtest/gtest.h>

#include "platform/core/Text.hpp"

TEST(Utf8, AcceptsWellFormedTextAndRefusesEveryBrokenForm) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", true},  // Korean
        {"\xe6\x97\xa5\xe6\x9c\xac", true},              // Japanese
        {"\xf0\x9f\x8e\x80", true},                      // a ribbon, four bytes
        {"\x80", false},                                 // stray continuation byte
        {"\xc3", false},                                 // cut short
        {"\xe6\x97", false},                             // cut short in a three-byte form
        {"\xc0\xaf", false},                             // overlong '/'
        {"\xe0\x80\xaf", false},                         // overlong, three bytes
        {"\xed\xa0\x80", false},                         // a surrogate
        {"\xf4\x90\x80\x80", false},                     // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", false},                 // five-byte form
        {"ok\xffok", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
}
