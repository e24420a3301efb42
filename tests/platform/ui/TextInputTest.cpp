// What typing, pasting and an input method's composition add to a one-line field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextInput.hpp"

namespace {

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The limit counts what is already in the field: 18 letters leave room for two, so "cdef" is cut
// to "cd". A combining mark after the twentieth letter still fits, because it joins that letter
// and the count stays at 20.
TEST(TextInput, NamesKeepTwentyCharactersAsAReaderCountsThem) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t caret;
        std::string added;
        std::string kept;
    };
    const std::string eAcute = "e\xcc\x81";                                     // e + combining acute
    // Three code points in eleven bytes, yet one character to a reader, so a limit on bytes or
    // code points would cut it apart.
    const std::string family = "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";  // woman ZWJ girl
    const std::string flag = "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5";                // regional J P
    // Some texts are written in pieces because a hex escape takes in every hex digit after it:
    // "\x01" followed directly by b would be read as one escape.
    const Case cases[] = {
        {"plain letters", "", 0, times("a", 25), times("a", 20)},
        {"after what is there", times("b", 18), 18, "cdef", "cd"},
        {"full already", times("b", 20), 3, "x", ""},
        {"letters with marks", "", 0, times(eAcute, 25), times(eAcute, 20)},
        {"emoji sequences", "", 0, times(family, 21), times(family, 20)},
        {"flags", times("a", 19), 19, flag + flag, flag},
        {"Japanese", "", 0, times("\xe3\x81\x82", 30), times("\xe3\x81\x82", 20)},
        {"Korean syllables", times("a", 18), 0, "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
         "\xed\x95\x9c\xea\xb5\xad"},
        {"a mark joins the letter before it", times("a", 20), 20, "\xcc\x81", "\xcc\x81"},
        {"controls and separators", "", 0,
         "a\x01"
         "b\x7f"
         "c\xc2\x85"
         "d\xe2\x80\xa8"
         "e\xe2\x80\xa9"
         "f\xe2\x80\xae"
         "g\xe2\x81\xa6"
         "h\n\t",
         "abcdefgh"},
        {"bytes that are not UTF-8", "", 0,
         "a\xff"
         "b\xc3"
         "c\xed\xa0\x80"
         "d",
         "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives back just the part of `added` that may go in. Controls and broken bytes are
        // dropped one by one, and the letters around them stay.
        EXPECT_EQ(platform::fittingInsert(c.text, c.caret, c.added, 20), c.kept);
    }
}

TEST(TextInput, APageFieldTakesThreeDigits) {
    // The result is a filter, called with the text, the caret and what is added. Other characters
    // are dropped before the limit applies, so "12a3" gives all three digits; after "9" there is
    // room for two.
    const auto digits = platform::digitsOnly(3);
    EXPECT_EQ(digits("", 0, "12a3"), "123");
    EXPECT_EQ(digits("9", 1,
                     "\xef\xbc\x91"
                     "5-6"),
              "56")
        << "full-width digits are no digits here";
    EXPECT_EQ(digits("999", 3, "1"), "");
}

TEST(TextInput, GraphemesAreWhatAReaderSeesAsOne) {
    EXPECT_EQ(platform::graphemeCount(""), 0u);
    EXPECT_EQ(platform::graphemeCount("abc"), 3u);
    EXPECT_EQ(platform::graphemeCount("e\xcc\x81"), 1u);
    EXPECT_EQ(platform::graphemeCount("\xe6\x97\xa5\xe6\x9c\xac"), 2u);
}

using uitest::UiFixture;

TEST_F(UiFixture, AFieldShowsTheCompositionUntilItIsCommitted) {
    platform::SceneObject* o = box("Field", 100, 100, 600, 100);
    auto* field = o->add<platform::InputField>();
    platform::SceneObject* text = scene->create("Text", o);
    auto* label = text->add<platform::Label>();
    // The field shows its text through the Label on this object, so the label can hold more than
    // text() does while something is being composed.
    field->textComponent = text;
    field->inputFilter = platform::graphemeLimit(4);
    field->setText("ab");
    // The tap starts the edit; the composition sent next belongs to the field being edited.
    tap(centre(o));
    input.composition("\xe3\x81\x8b");  // か
    engine.frame();
    EXPECT_EQ(field->text(), "ab") << "not typed yet";
    EXPECT_EQ(label->text(), "ab\xe3\x81\x8b");
    input.keyDown("Backspace");  // the input method's, not the field's
    engine.frame();
    EXPECT_EQ(field->text(), "ab");
    // The composition is emptied before the finished text arrives, so the same characters are not
    // shown twice.
    input.composition("");
    input.textInput("\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\xa7\xe3\x81\x99");  // 漢字です: two fit
    engine.frame();
    // "ab" takes two of the four places, so the first two of the four characters go in and the
    // rest are dropped.
    EXPECT_EQ(field->text(), "ab\xe6\xbc\xa2\xe5\xad\x97");
    EXPECT_EQ(label->text(), field->text());
}

// However the edit ends while a name is being composed, the composition is what the player meant
// to type: it goes in (as far as the limit lets it) before the end of the edit is told.
TEST_F(UiFixture, AnEditThatEndsWhileComposingKeepsTheComposition) {
    struct Case {
        const char* name;
        std::string before;
        bool tapElsewhere;  // else the field's own end of edit (Save's press ends it so)
        std::string kept;
    };
    const std::string ka = "\xe3\x81\x8b", kanji = "\xe6\xbc\xa2\xe5\xad\x97";  // か, 漢字
    // In the first two cases "ab" leaves room for か. In the last, "ab" and 漢字 already fill the
    // limit of four, so the composition is dropped and the text stays as it was.
    const Case cases[] = {
        {"a tap beside the field", "ab", true, "ab" + ka},
        {"the edit ended by the game", "ab", false, "ab" + ka},
        {"no room left under the limit", "ab" + kanji, true, "ab" + kanji},
    };
    platform::SceneObject* o = box("Field", 100, 100, 600, 100);
    platform::SceneObject* beside = box("Beside", 100, 400, 600, 100);
    auto* field = o->add<platform::InputField>();
    platform::SceneObject* text = scene->create("Text", o);
    auto* label = text->add<platform::Label>();
    field->textComponent = text;
    field->inputFilter = platform::graphemeLimit(4);
    std::vector<std::string> told;
    // Added once for all cases; adding it inside the loop would record each end of edit several
    // times.
    field->onEndEdit.addListener([&](const std::string& t) { told.push_back(t); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        field->setText(c.before);
        // The previous case ended its edit, so each case has to start a new one.
        tap(centre(o));
        input.composition(ka);
        engine.frame();
        ASSERT_EQ(field->text(), c.before) << "not typed yet";
        if (c.tapElsewhere)
            tap(centre(beside));
        else
            field->endEdit();
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(label->text(), c.kept) << "the composition shows no more";
        EXPECT_TRUE(field->composition().empty());
        // Comparing the whole list catches both a second call and a call made before the
        // composition went in.
        EXPECT_EQ(told, std::vector<std::string>{c.kept}) << "the end of the edit is told once, with it";
    }
}

}  // namespace
