// The interface languages: the text table, the stage's and the start screen's language behaviours,
// the glyph forms each language draws, and every label fitting its box in every language.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameHost.hpp"
#include "content/Texts.hpp"
#include "languages/Language.hpp"
#include "languages/LanguageStartScreen.hpp"
#include "languages/TextSlot.hpp"
#include "menus/Tutorial_PagesScript.hpp"
#include "pictures/PictureButton.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "support/TempDir.hpp"

using platform::SceneObject;

namespace {

// DRESSUP_CONTENT_DIR has to be a string literal given by the build. Wrapping it in std::string
// makes the + join text instead of adding pointers.
const std::string kTexts = std::string(DRESSUP_CONTENT_DIR) + "/texts.json";

TEST(TextTable, EverySlotHasATextInEveryLanguage) {
    const content::Texts texts(kTexts);
    // The lower bound keeps the loops below from passing on an empty or cut-off table, where they
    // would have nothing to look at.
    ASSERT_GE(texts.all().size(), 47u);
    for (const auto& [slot, row] : texts.all())
        for (int n = 1; n <= game::kLanguageCount; ++n) {
            // The column name comes from languageInfo, so a slot is looked up under the same key
            // that the language behaviours are tested with. The assertion on the next line must
            // come before text is dereferenced, because an absent column gives row.end().
            const auto text = row.find(game::languageInfo(n).column);
            ASSERT_NE(text, row.end()) << slot << " has no " << game::languageInfo(n).column;
            EXPECT_FALSE(text->second.empty()) << slot;
        }
}

// Compares chosen slots with texts written out here, then pairs of slots with each other. The
// second part needs no wording of its own: it holds as long as both slots of a pair change
// together.
TEST(TextTable, TheGivenTextsAreWrittenAsTheyAre) {
    struct Row {
        const char* slot;
        // Ordered by language number less one: English, Japanese, Korean, Simplified Chinese,
        // Traditional Chinese. A nullptr means that this test does not check the slot in that
        // language, not that the text is absent.
        const char* texts[5];
    };
    // The comparison is exact, so the space at the end of the Korean "Flip" and the full stop in
    // the Korean "Delete" belong to the expected text. Tidying them here makes the test fail
    // unless the table changes too.
    const Row rows[] = {
        {"LanguageText", {"English", "日本語", "한국어", "简体中文", "繁體中文"}},
        {"SettingsBTN", {"Settings", "設定", "셋팅", "设置", "設定"}},
        {"TutorialBTN", {"Tutorial", "チュートリアル", "튜토리얼", "游戏教学", "遊戲教學"}},
        {"ResetGame", {"Clear", "リセット", "리셋 게임", "重启", "重啟"}},
        {"Undo", {"UNDO", "元に戻す", "실행 취소", "《撤消》", "《撤消》"}},
        {"Flip", {"FLIP", "画像反転", "튀기다 ", "《翻转》", "《翻轉》"}},
        {"Delete", {"DELETE", "削除", "지우다.", "《删除》", "《刪除》"}},
        {"SaveLoadBTN", {"Save Load", "セーブ | ロード", "저장 | 로드", nullptr, nullptr}},
        {"RateThisGame", {nullptr, "Dress Upを評価しますか？", "우리 앱을 평가 해주세요?", nullptr, nullptr}},
        {"EnjoyingGameName",
         {nullptr, "Dress Upを楽しんでいますか？", "Dress Up 즐기시나요?", nullptr, nullptr}},
        {"Yes", {nullptr, "はい", "예", nullptr, nullptr}},
        {"No", {nullptr, "あんまり", "별로", nullptr, nullptr}},
        {"NotReally", {nullptr, "あんまり", "별로", nullptr, nullptr}},
        {"t5Line1", {"In the Menu, click on 【Save / Load】", nullptr, nullptr, nullptr, nullptr}},
        {"DragAndDropTitle", {"「Drag and Drop」", nullptr, nullptr, nullptr, nullptr}},
    };
    const content::Texts texts(kTexts);
    for (const Row& row : rows)
        for (int n = 1; n <= game::kLanguageCount; ++n)
            if (const char* want = row.texts[n - 1]) {
                EXPECT_EQ(texts.in(row.slot, game::languageInfo(n).column), want) << row.slot << " " << n;
            }
    // Slots that show the same words.
    for (const auto& [a, b] :
         {std::pair{"SettingsTitleText", "SettingsBTN"}, std::pair{"ColourEtcTitle", "ColourShirtTitle"},
          std::pair{"Scroll2", "Scroll1"}, std::pair{"BrowseItems2", "BrowseItems1"}})
        for (int n = 1; n <= game::kLanguageCount; ++n)
            EXPECT_EQ(texts.in(a, game::languageInfo(n).column), texts.in(b, game::languageInfo(n).column))
                << a;
}

// The numbers lie on both sides of the valid range 1 to 5: 0 and 6 are its nearest neighbours, -1
// and 99 lie further out. The last two checks pin numbers inside the range to their own rows, so a
// lookup that gave English for everything would fail.
TEST(LanguageNumbers, OtherNumbersShowEnglish) {
    for (int n : {0, -1, 6, 99}) EXPECT_STREQ(game::languageInfo(n).name, "English") << n;
    EXPECT_STREQ(game::languageInfo(3).logName, "Korean");
    EXPECT_STREQ(game::languageInfo(5).word, "語言");
}

// ---- the game's screens

struct Screens : ::testing::Test {
    // Declared before host, so it is destroyed after it and the data folder outlives the game
    // using it. It also lasts for the whole test, which is what lets a second run() find what the
    // first one stored.
    testsupport::TempDir dir;
    std::unique_ptr<app::GameHost> host;
    // The test's own reading of the table, so expected texts do not come from the running game.
    content::Texts texts{kTexts};

    // Starts the game on the given scene, or restarts it when a host already exists. The data
    // folder stays the same, so calling it twice in a test acts as closing the game and opening it
    // again.
    void run(const std::string& scene) {
        // The old host goes before the new one is built, so two games never hold the same data
        // folder at once.
        host.reset();
        app::HostConfig config;
        config.dataDir = dir / "data";
        config.contentDir = DRESSUP_CONTENT_DIR;
        config.scene = scene;
        host = std::make_unique<app::GameHost>(config);
        // start() gives a true value on failure. This assertion leaves only run(), not the calling
        // test, so a failed start is followed by further errors in the caller.
        ASSERT_FALSE(host->start());
        host->frame();
        host->frame();
    }
    // Looked up at each call because run() replaces the host and its scenes. References and object
    // pointers taken before a run() must not be used after it.
    platform::Scene& scene() { return *host->engine().activeScene(); }
    SceneObject* find(const std::string& name) { return scene().findIncludingInactive(name); }
    std::string text(SceneObject* o) { return o->get<platform::Label>()->text(); }
    // Every slotted label of the scene shows its slot's text in language `n`, drawn as that language.
    void expectAllIn(int n) {
        // Objects are not filtered by whether they are active, so labels on closed cards are
        // checked as well. Both the words and the language tag must match, since the tag decides
        // which glyph forms are drawn.
        const game::LanguageInfo& language = game::languageInfo(n);
        int checked = 0;
        for (SceneObject* o : scene().listDepthFirst())
            if (auto* slot = o->get<game::TextSlot>()) {
                EXPECT_EQ(text(o), texts.in(slot->slot, language.column)) << o->path();
                EXPECT_EQ(o->get<platform::Label>()->language(), language.pango) << o->path();
                ++checked;
            }
        // Without a minimum count, a scene whose slots were lost would pass with nothing compared.
        EXPECT_GT(checked, 50);
    }
    // Calls the language method by name on each behaviour of the holder. The same five names serve
    // the stage's Language object and the start screen's LanguageStartScreen, so one helper covers
    // both. n must be 1 to 5, as it indexes the array directly.
    void choose(SceneObject* holder, int n) {
        static const char* kOps[] = {"L1English", "L2Japanese", "L3Korean", "L4SimplifiedChinese",
                                     "L5TraditionalChinese"};
        for (const auto& b : holder->behaviours()) b->invoke(kOps[n - 1], "");
    }
};

TEST_F(Screens, EachLanguageWritesEveryLabelOfTheStageAndIsStored) {
    run("Stage");
    expectAllIn(1);
    // English comes last so that it is also checked as a language returned to, after the other
    // four have overwritten the labels, and not just as the starting state.
    for (int n : {2, 3, 4, 5, 1}) {
        SCOPED_TRACE(n);
        choose(find("Language"), n);
        expectAllIn(n);
        EXPECT_EQ(host->prefs().getInt("languageNumber"), n);
        // The picture notices, written only when they show, in the language too.
        for (const char* button : {"BTN_camera", "BTN_share"}) {
            const auto* p = find(button)->get<game::PictureButton>();
            EXPECT_EQ(p->savedText, texts.in("PictureSaved", game::languageInfo(n).column)) << button;
            EXPECT_EQ(p->notSavedText, texts.in("PictureNotSaved", game::languageInfo(n).column)) << button;
        }
        const auto* flow = find("ScriptHolder")->get<game::SaveLoadFlow>();
        EXPECT_EQ(flow->savedText, texts.in("SlotSaved", game::languageInfo(n).column));
        EXPECT_EQ(flow->notSavedText, texts.in("SlotNotSaved", game::languageInfo(n).column));
        EXPECT_EQ(flow->savedNoPictureText, texts.in("SlotSavedNoPicture", game::languageInfo(n).column));
    }
}

// Japanese is written first and asserted, so a title that a later choice failed to rewrite would
// still hold Japanese words and be caught. The loop then goes through 1, 4 and 5 without going
// back to Japanese in between.
TEST_F(Screens, EnglishAfterJapaneseWritesTheRatingPromptInEnglish) {
    run("Stage");
    choose(find("Language"), 2);
    SceneObject* title = find("RateCard")->findChild("Title");
    ASSERT_EQ(text(title), texts.in("EnjoyingGameName", "ja"));
    for (int n : {1, 4, 5}) {
        choose(find("Language"), n);
        EXPECT_EQ(text(title), texts.in("EnjoyingGameName", game::languageInfo(n).column)) << n;
        EXPECT_EQ(text(find("RateBTN")->findChild("Text")), texts.in("Yes", game::languageInfo(n).column))
            << n;
    }
}

TEST_F(Screens, TheStageStartsInTheStoredLanguage) {
    run("Stage");
    choose(find("Language"), 4);
    // The restart is the point here: no language is chosen afterwards, so Chinese labels can only
    // come from the number stored by the first run.
    run("Stage");
    expectAllIn(4);
}

TEST_F(Screens, TheStartScreenOffersTheChooserOnceAndWritesItsLabelsAtStart) {
    run("Start");
    EXPECT_TRUE(find("LanguageSelectPopup")->activeSelf()) << "offered on the first run";
    // The flag is already 1 before any language is picked. Being offered the chooser is what
    // counts, so closing it without a choice does not bring it back at the next start.
    EXPECT_EQ(host->prefs().getInt("pickedlanguage"), 1);
    choose(find("LanguageStartScreen"), 3);
    EXPECT_EQ(text(find("LanguageText")), "한국어");
    EXPECT_EQ(text(find("LanguageTitle")), "언어선택");
    EXPECT_EQ(text(find("PlayBTN")->findChild("Text")), texts.in("Play", "ko"));
    run("Start");
    EXPECT_FALSE(find("LanguageSelectPopup")->activeSelf()) << "not offered again";
    EXPECT_EQ(text(find("LanguageText")), "한국어") << "the stored language is named from the first frame";
    EXPECT_EQ(text(find("LanguageTitle")), "언어선택");
    EXPECT_EQ(find("LanguageText")->get<platform::Label>()->language(), "ko");
}

// Every label that shows, on every screen and tutorial page, fits its box in every language.
TEST_F(Screens, EveryLabelFitsItsBoxInEveryLanguage) {
    // Runs a frame before asking, because overflowed() reports on the label as last drawn, and
    // labels just switched on or rewritten need a new drawing. Labels that are not active in the
    // hierarchy are skipped.
    auto check = [this](const std::string& where) {
        host->frame();
        for (SceneObject* o : scene().listDepthFirst())
            if (auto* label = o->get<platform::Label>(); label && o->activeInHierarchy()) {
                EXPECT_FALSE(label->overflowed())
                    << where << ": " << o->path() << " \"" << label->text() << "\"";
            }
    };
    for (int n = 1; n <= game::kLanguageCount; ++n) {
        SCOPED_TRACE(game::languageInfo(n).column);
        run("Start");
        choose(find("LanguageStartScreen"), n);
        check("start screen and chooser");
        find("LanguageSelectPopup")->setActive(false);
        check("start screen");
        // The stage gets its language from what the start screen just stored, so no choice is made
        // here.
        run("Stage");
        // The tutorial is put away, then the overlays are shown one at a time, each switched off
        // before the next, so the name passed to check() says which one was showing.
        find("Tutorial")->setActive(false);
        find("Settings")->setActive(true);
        check("settings");
        find("Settings")->setActive(false);
        find("RateGameCanvas")->setActive(true);
        check("rating card");
        find("RateGameCanvas")->setActive(false);
        find("LeaveGameCanvas")->setActive(true);
        check("question to leave");
        find("LeaveGameCanvas")->setActive(false);
        find("ResetAskCanvas")->setActive(true);
        check("question to reset");
        find("ResetAskCanvas")->setActive(false);
        find("SaveCard")->setActive(true);
        find("DeleteAsk2")->setActive(true);
        check("save card");
        find("SaveCard")->setActive(false);
        SceneObject* tutorial = find("Tutorial");
        tutorial->setActive(true);
        auto* pages = tutorial->get<game::Tutorial_PagesScript>();
        // Each page is checked before it is turned, and the bound is inclusive because maxPage is
        // the last index, not a count. OnNextPage() is therefore called once more after the last
        // page, with nothing checked after it.
        for (int page = 0; page <= pages->maxPage; ++page) {
            check("tutorial page " + std::to_string(page));
            pages->OnNextPage();
        }
    }
}

// One Han character is drawn in its Japanese form in Japanese and in its Chinese form in Chinese.
// Draws `text` in a box of w x h pixels; whether it ran past the box.
bool overflows(const std::string& text, float w, float h, bool fit, bool wrap) {
    platform::Label label;
    label.setText(text);
    label.setFontSize(40);
    label.setFit(fit);
    label.setWrap(wrap);
    // The surface is larger than the biggest box in the cases, 300 by 100, so the box and not the
    // surface sets the limit.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
    cairo_t* cr = cairo_create(surface);
    platform::UiDrawContext context;
    context.rect = {0, 0, w, h};
    label.draw(cr, context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return label.overflowed();
}

TEST(LabelFit, ALongTextShrinksIntoItsBoxAndOnlyTooLongATextOverflows) {
    struct Case {
        const char* text;
        float w, h;
        bool fit, wrap, overflows;
    };
    // The same text is tried with and without fit. At size 40 the second text overflows 300 by 60,
    // and fit shrinks it until it goes in. Fit is no guarantee, though: in the last case, 60 by 14
    // is too small even for the shrunken text, and that must still be reported.
    const Case cases[] = {
        {"Settings", 300, 60, false, false, false},
        {"Only available on certain items", 300, 60, false, false, true},
        {"Only available on certain items", 300, 60, true, false, false},
        {"Welcome! Some clothes and items can be moved by dragging.", 300, 100, false, true, true},
        {"Welcome! Some clothes and items can be moved by dragging.", 300, 100, true, true, false},
        {"Welcome! Some clothes and items can be moved by dragging.", 60, 14, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overflows(c.text, c.w, c.h, c.fit, c.wrap), c.overflows)
            << c.text << " in " << c.w << "x" << c.h << (c.fit ? " fit" : "") << (c.wrap ? " wrap" : "");
}

// Draws one character with the given language tag and returns the raw pixels, so two forms can be
// compared byte by byte.
std::vector<unsigned char> drawn(const std::string& language) {
    platform::Label label;
    label.setText("\u9aa8");  // bone: its inner strokes differ between the two forms
    label.setFontSize(96);
    label.setColor({0, 0, 0, 1});
    label.setLanguage(language);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 128, 128);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0.25, 0);  // drawn freshly, not from a kept picture
    platform::UiDrawContext context;
    context.rect = {0, 0, 128, 128};
    label.draw(cr, context);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing may be
    // absent from it.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The pixels belong to the surface, so they are copied before it is destroyed. The size is
    // stride times rows: 128 pixels of 4 bytes make 512 bytes a row, and 65536 in all.
    std::vector<unsigned char> out(data, data + cairo_image_surface_get_stride(surface) * 128);
    cairo_surface_destroy(surface);
    return out;
}

TEST(LabelLanguage, AHanCharacterTakesTheFormOfTheLabelsLanguage) {
    const auto ja = drawn("ja"), hans = drawn("zh-hans");
    // Cairo clears a new image surface, so all zeros means that nothing was drawn. Black ink still
    // shows up, through its alpha byte.
    const std::vector<unsigned char> blank(ja.size(), 0);
    if (ja == blank) GTEST_SKIP() << "no font with Han characters (install fonts-noto-cjk)";
    EXPECT_NE(ja, hans);
    // Gives the inequality above its meaning: if two drawings in one language could differ,
    // differing pixels would prove nothing about the forms.
    EXPECT_EQ(ja, drawn("ja")) << "the same language draws the same form";
}

}  // namespace
