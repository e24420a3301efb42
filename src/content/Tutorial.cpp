#include "content/Tutorial.hpp"

#include <string>
#include <vector>

#include "content/StartScreen.hpp"
#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "languages/Language.hpp"
#include "menus/CoachMark.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/PageNumberScript.hpp"
#include "menus/Tutorial_PagesScript.hpp"
#include "pictures/PictureButton.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/ShapeAnchors.hpp"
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

// A mark over the interface: a bubble with a word and an arrow towards what it names. It takes its
// place from that element's rectangle each time it shows.
game::CoachMark* coachMark(UiBuilder& ui, const Texts& texts, SceneObject* page, const std::string& name,
                           const char* arrow, const char* upward, const std::string& scroll,
                           const std::string& browse) {
    SceneObject* mark = ui.box(name, page, {0.5f, 0.5f}, {}, {380, 190});
    // No part of a mark takes touches: the interface it points at stays in reach below it.
    ui.image(mark, Color::bytes(255, 250, 253, 235), "card")->setRaycastTarget(false);
    auto* first =
        slotted(ui, texts, ui.rect("Scroll", mark, {0, 0.5f}, {1, 1}, {0, -4}, {-40, -10}), scroll, 52);
    first->setBold(true);
    first->setRaycastTarget(false);
    slotted(ui, texts, ui.rect("Browse", mark, {0, 0}, {1, 0.5f}, {0, 8}, {-40, -10}), browse, 40)
        ->setRaycastTarget(false);
    SceneObject* line = ui.rect("Arrow", mark, {0.5f, 0}, {0.5f, 0}, {0, -60}, {120, 110});
    auto* glyph = ui.label(line, arrow, 90, kButton);
    glyph->setBold(true);
    glyph->setRaycastTarget(false);
    auto* placing = mark->add<game::CoachMark>();
    placing->arrow = line;
    placing->upwardArrow = upward;
    return placing;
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

    // The arrows, the close button and the cards keep to the stage beside the wardrobe: all of the
    // screen upright, its left part in landscape.
    SceneObject* dock = ui.rect("TutorialDock", tutorial, {0, 0}, {1, 1});
    dock->add<platform::ShapeAnchors>()->landscape = {{0, 0}, {1, 1}, {-1080, 0}, {0, 0.5f}};
    // The cards first, so the arrows lie over them.
    std::vector<SceneObject*> cards;
    SceneObject* bg = ui.box("TutorialPageBG", dock, {0.5f, 0.55f}, {}, {940, 1000});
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
        cards.push_back(page);
    }
    pages->maxPage = int(kCards.size());
    // The arrows at the stage's edges, clear of the tool buttons, which stay in reach under the
    // coach marks.
    SceneObject* prev = roundButton(ui, "TutorialPrev", dock, {0, 0.42f}, {80, 0}, "\u25c0");
    // The next arrow stands just inside the column of tool buttons at the stage's right edge.
    SceneObject* next = roundButton(ui, "TutorialNext", dock, {1, 0.42f}, {-226, 0}, "\u25b6");

    // Marks on the wardrobe's tabs and on its row of items, wherever the window's shape puts them.
    SceneObject* coach = ui.rect("TutorialPage0", tutorial, {0, 0}, {1, 1});
    coach->add<game::PageNumberScript>()->PageNumber = 0;
    SceneObject* tabRow = scene.findIncludingInactive("WardrobeTabs");
    auto* tabsMark = coachMark(ui, texts, coach, "CoachTabs", "\u2193", "\u2191", "Scroll1", "BrowseItems1");
    tabsMark->targets = {tabRow};
    tabsMark->along = 0.1f;
    // Off the tool buttons too, which stay in reach under the marks.
    SceneObject* tools = scene.findIncludingInactive("EditButtons");
    tabsMark->avoid = {prev, next, tools};
    auto* itemsMark = coachMark(ui, texts, coach, "CoachItems", "\u2194", "", "Scroll2", "BrowseItems2");
    // Each tab's window holds a strip of pages; its first page is the row that shows at first.
    if (SceneObject* areas = scene.findIncludingInactive("WardrobeAreas"))
        for (std::size_t i = 0; i < areas->childCount(); ++i)
            for (std::size_t k = 0; k < areas->child(i)->childCount(); ++k)
                if (SceneObject* window = areas->child(i)->child(k); window->name().ends_with("Window") &&
                                                                     window->childCount() &&
                                                                     window->child(0)->childCount())
                    itemsMark->targets.push_back(window->child(0)->child(0));
    itemsMark->along = 0.5f;
    itemsMark->byChildren = true;
    itemsMark->keepClear = {tabRow};
    itemsMark->avoid = {prev, next, tools, tabsMark->object()};
    pages->tutorialPages.push_back(coach);
    pages->tutorialPages.insert(pages->tutorialPages.end(), cards.begin(), cards.end());

    // At the stage's top right, beside where the ★ button stands upright and above the side panel's
    // handle: it covers none of the interface's buttons in any shape, and not her head.
    SceneObject* close = roundButton(ui, "TutorialClose", dock, {1, 1}, {-220, -70}, "\u2716");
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
                if (const std::string* text = game::textOf(table.get(), "SlotSavedNoPicture", info))
                    f->savedNoPictureText = *text;
                if (!f->notice) return;
                if (auto* label = f->notice->getInChildren<platform::Label>(true))
                    label->setLanguage(info.pango);
            });
}

}  // namespace content
