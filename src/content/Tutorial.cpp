#include "content/Tutorial.hpp"

#include <string>
#include <vector>

#include "content/StartScreen.hpp"
#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "languages/Language.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/PageNumberScript.hpp"
#include "menus/Tutorial_PagesScript.hpp"
#include "pictures/PictureButton.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "stage/ActiveItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

const Color kWhite = Color::bytes(255, 255, 255);
const Color kButton = Color::bytes(214, 112, 160);

struct Card {
    const char* title;
    std::vector<const char*> lines;
    const char* picture;  // interface art shown on the card
};

// Pages 1 to 6, in order; page 0 is the coach marks.
const std::vector<Card> kCards = {
    {"DragAndDropTitle", {"t1Line1", "t1Line2"}, "arrow"},
    {"ColourShirtTitle", {"t2Line1", "t2Line2"}, "swatch"},
    {"ColourEtcTitle", {"t3Line1", "t3Line2"}, "palette"},
    {"takePictureTitle", {"t4Line1", "t4Line2"}, "round_button"},
    {"SaveLoadTutorialTitle", {"t5Line1", "t5Line2", "t5Line3", "t5Line4"}, "card"},
    {"MagnetTutorialTitle", {"t6Line1", "t6Line2", "t6Line3"}, "dot_on"},
};

platform::Label* slotted(UiBuilder& ui, const Texts& texts, SceneObject* o, const std::string& slot,
                         float size, Color color = kInk) {
    return giveSlot(ui.label(o, texts[slot], size, color), slot);
}

SceneObject* roundButton(UiBuilder& ui, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                         const char* symbol) {
    SceneObject* o = ui.box(name, parent, anchor, at, {110, 110});
    ui.image(o, kButton, "round_button");
    ui.label(ui.rect("Symbol", o, {0, 0}, {1, 1}), symbol, 54, kWhite)->setBold(true);
    ui.button(o);
    return o;
}

// A mark over the interface: a bubble with a word and an arrow towards what it names.
void coachMark(UiBuilder& ui, const Texts& texts, SceneObject* page, const std::string& name, Vec2 anchor,
               Vec2 at, const char* arrow, float arrowAt, const std::string& scroll,
               const std::string& browse) {
    SceneObject* mark = ui.box(name, page, anchor, at, {440, 190});
    ui.image(mark, Color::bytes(255, 250, 253, 235), "card")->setRaycastTarget(false);
    slotted(ui, texts, ui.rect("Scroll", mark, {0, 0.5f}, {1, 1}, {0, -4}, {-40, -10}), scroll, 52)
        ->setBold(true);
    slotted(ui, texts, ui.rect("Browse", mark, {0, 0}, {1, 0.5f}, {0, 8}, {-40, -10}), browse, 40);
    ui.label(ui.rect("Arrow", mark, {arrowAt, 0}, {arrowAt, 0}, {0, -60}, {120, 110}), arrow, 90, kButton)
        ->setBold(true);
}

SceneObject* textButton(UiBuilder& ui, const Texts& texts, const std::string& name, SceneObject* parent,
                        Vec2 anchor, Vec2 at, Vec2 size, const std::string& slot) {
    SceneObject* o = ui.box(name, parent, anchor, at, size);
    ui.image(o, kButton, "card");
    slotted(ui, texts, ui.rect("Text", o, {0, 0}, {1, 1}, {}, {-20, -10}), slot, 42, kWhite);
    ui.button(o);
    return o;
}

}  // namespace

void buildTutorial(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    SceneObject* canvas = scene.create("TutorialCanvas");
    auto* c = canvas->add<platform::Canvas>();
    c->setScaleMode(platform::CanvasScale::Expand);
    c->setSortOrder(30);
    canvas->add<platform::RectTransform>();
    SceneObject* tutorial = ui.rect("Tutorial", canvas, {0, 0}, {1, 1});
    // A light veil: the coach marks point at the real interface, which stays in reach below.
    ui.image(tutorial, Color::bytes(60, 30, 50, 60))->setRaycastTarget(false);
    auto* pages = tutorial->add<game::Tutorial_PagesScript>();

    SceneObject* coach = ui.rect("TutorialPage0", tutorial, {0, 0}, {1, 1});
    coach->add<game::PageNumberScript>()->PageNumber = 0;
    // On the stage's floor, just above the wardrobe: its tabs and its pages of items (the second
    // arrow keeps clear of the panel's handle).
    coachMark(ui, texts, coach, "CoachTabs", {0.5f, 0.37f}, {-250, 130}, "\u2193", 0.5f, "Scroll1",
              "BrowseItems1");
    coachMark(ui, texts, coach, "CoachItems", {0.5f, 0.37f}, {250, 130}, "\u2194", 0.25f, "Scroll2",
              "BrowseItems2");
    pages->tutorialPages.push_back(coach);

    SceneObject* bg = ui.box("TutorialPageBG", tutorial, {0.5f, 0.55f}, {}, {940, 1000});
    ui.image(bg, Color::bytes(255, 250, 253), "card");
    pages->pageBG = bg;
    for (std::size_t i = 0; i < kCards.size(); ++i) {
        const Card& card = kCards[i];
        SceneObject* page = ui.rect("TutorialPage" + std::to_string(i + 1), bg, {0, 0}, {1, 1});
        page->add<game::PageNumberScript>()->PageNumber = int(i + 1);
        slotted(ui, texts, ui.rect("Title", page, {0, 1}, {1, 1}, {0, -90}, {-80, 110}), card.title, 64)
            ->setBold(true);
        ui.image(ui.box("Picture", page, {0.5f, 1}, {0, -280}, {220, 220}), kButton, card.picture)
            ->setPreserveAspect(true);
        const float lineHeight = card.lines.size() > 2 ? 130.f : 170.f;
        for (std::size_t l = 0; l < card.lines.size(); ++l) {
            auto* line = slotted(ui, texts,
                                 ui.rect("Line" + std::to_string(l + 1), page, {0, 1}, {1, 1},
                                         {0, -470.f - lineHeight * float(l)}, {-120, lineHeight - 10}),
                                 card.lines[l], 42);
            line->setWrap(true);
        }
        pages->tutorialPages.push_back(page);
    }
    pages->maxPage = int(kCards.size());
    // The arrows and the close button keep to the stage's edges and corner, clear of the wardrobe
    // and the tool buttons, which stay in reach under the coach marks.
    SceneObject* prev = roundButton(ui, "TutorialPrev", tutorial, {0, 0.4f}, {80, 0}, "\u25c0");
    SceneObject* next = roundButton(ui, "TutorialNext", tutorial, {1, 0.4f}, {-80, 0}, "\u25b6");
    SceneObject* close = roundButton(ui, "TutorialClose", tutorial, {1, 1}, {-70, -70}, "\u2716");
    pages->prevPageArrow = prev;
    pages->nextPageArrow = next;
    prev->get<platform::Button>()->onClick.addListener(
        tutorial, [](SceneObject* t) { t->get<game::Tutorial_PagesScript>()->OnPrevPage(); });
    next->get<platform::Button>()->onClick.addListener(
        tutorial, [](SceneObject* t) { t->get<game::Tutorial_PagesScript>()->OnNextPage(); });
    close->get<platform::Button>()->onClick.addListener(
        tutorial, [](SceneObject* t) { t->get<game::Tutorial_PagesScript>()->Close(); });
    tutorial->add<game::EscapeCloses>()->closeButton = close;
    tutorial->setActive(false);

    // In the settings, beside Leave: the tutorial again.
    SceneObject* card = scene.findIncludingInactive("SettingsOverlay");
    if (!card) return;
    if (SceneObject* leave = card->findChild("LeaveBTN"))
        if (auto* r = leave->get<platform::RectTransform>()) r->setAnchoredPosition({190, 66});
    SceneObject* again =
        textButton(ui, texts, "TutorialBTN", card, {0.5f, 0}, {-190, 66}, {280, 80}, "TutorialBTN");
    if (auto* registry = parts.scriptHolder ? parts.scriptHolder->get<game::ActiveItems>() : nullptr)
        registry->TutorialBTN = again;  // pressed on a first run
    SceneObject* settings = scene.findIncludingInactive("Settings");
    again->get<platform::Button>()->onClick.addListener(tutorial, [settings](SceneObject* t) {
        if (settings) settings->setActive(false);
        t->setActive(true);
    });
}

void buildLanguage(platform::Scene& scene, const Assets& assets, const StageParts&) {
    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    SceneObject* holder = scene.create("Language");
    SceneObject* canvas = scene.create("LanguageCanvas");
    auto* c = canvas->add<platform::Canvas>();
    c->setScaleMode(platform::CanvasScale::Expand);
    c->setSortOrder(35);
    canvas->add<platform::RectTransform>();
    SceneObject* popup = buildLanguagePopup(ui, canvas, holder);
    if (SceneObject* card = scene.findIncludingInactive("SettingsOverlay")) {
        SceneObject* button = ui.box("LanguageBTN", card, {0.5f, 1}, {0, -170}, {420, 90});
        ui.image(button, Color::bytes(236, 206, 222), "card");
        slotted(ui, texts, ui.rect("LanguageText", button, {0, 0}, {1, 1}, {}, {-30, -10}), "LanguageText",
                44)
            ->setBold(true);
        ui.button(button)->onClick.addListener(popup, [](SceneObject* p) { p->setActive(true); });
    }
    auto* language = holder->add<game::Language>();
    language->table = textTable(assets);
    language->slots = slottedLabels(scene);
    // The picture notices are written when they show: their buttons keep the texts to write.
    for (game::PictureButton* button : scene.findAll<game::PictureButton>(true))
        language->languageSelected.addListener(
            button->object(), [table = language->table](SceneObject* o, int number) {
                const game::LanguageInfo& info = game::languageInfo(number);
                auto* p = o->get<game::PictureButton>();
                if (const std::string* text = game::textOf(table.get(), "PictureSaved", info))
                    p->savedText = *text;
                if (const std::string* text = game::textOf(table.get(), "PictureNotSaved", info))
                    p->notSavedText = *text;
                if (!p->notice) return;
                auto* label = p->notice->get<platform::Label>();
                if (!label) label = p->notice->getInChildren<platform::Label>(true);
                if (label) label->setLanguage(info.pango);
            });
    // So are the save card's.
    for (game::SaveLoadFlow* flow : scene.findAll<game::SaveLoadFlow>(true))
        language->languageSelected.addListener(
            flow->object(), [table = language->table](SceneObject* o, int number) {
                const game::LanguageInfo& info = game::languageInfo(number);
                auto* f = o->get<game::SaveLoadFlow>();
                if (const std::string* text = game::textOf(table.get(), "SlotSaved", info))
                    f->savedText = *text;
                if (const std::string* text = game::textOf(table.get(), "SlotNotSaved", info))
                    f->notSavedText = *text;
                if (!f->notice) return;
                if (auto* label = f->notice->getInChildren<platform::Label>(true))
                    label->setLanguage(info.pango);
            });
}

}  // namespace content
