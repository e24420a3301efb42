// The first scene and the start screen.
#include "content/StartScreen.hpp"

#include <cmath>

#include "content/UiBuilder.hpp"
#include "languages/Language.hpp"
#include "languages/LanguageStartScreen.hpp"
#include "languages/TextSlot.hpp"
#include "menus/BGpatternscript.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/EscapeKey.hpp"
#include "menus/GotoPlay.hpp"
#include "menus/LoadingScreen.hpp"
#include "menus/SceneTransitioner.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"
#include "settings/QuiScript.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

const Color kWhite = Color::bytes(255, 255, 255);
// Also the fill colour of the loading bar. Tutorial.cpp keeps its own copy of this value, so
// changing it here alone leaves the tutorial's buttons in the old colour.
const Color kButton = Color::bytes(214, 112, 160);

// The sort order decides which canvas lies on top: the start screen uses 0, its language chooser
// 20 and the loading screen 100.
SceneObject* canvasOf(platform::Scene& scene, const std::string& name, int sortOrder) {
    SceneObject* canvas = scene.create(name);
    auto* c = canvas->add<platform::Canvas>();
    c->setScaleMode(platform::CanvasScale::Expand);
    c->setSortOrder(sortOrder);
    canvas->add<platform::RectTransform>();
    return canvas;
}

// The label must stay the button's first child, because buildLanguagePopup reaches it as child(0).
// Its rectangle stretches with the button less 30 by 16, so a 480 by 120 button leaves 450 by 104
// for the text. With an empty slot the label is not tied to the text table and keeps the text
// given here.
SceneObject* textButton(UiBuilder& ui, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                        Vec2 size, const std::string& text, float textSize, const std::string& slot = "") {
    SceneObject* o = ui.box(name, parent, anchor, at, size);
    ui.image(o, kButton, "card");
    auto* label = ui.label(ui.rect("Text", o, {0, 0}, {1, 1}, {}, {-30, -16}), text, textSize, kWhite);
    label->setBold(true);
    if (!slot.empty()) giveSlot(label, slot);
    ui.button(o);
    return o;
}

// Calls by name, so the pop-up need not know its target's type: here that is a
// LanguageStartScreen, on the stage a game::Language. The behaviours are looked up at the tap, so
// they may be added after the pop-up is built.
void inviteAll(SceneObject* target, const char* operation) {
    for (const auto& b : target->behaviours()) b->invoke(operation, "");
}

}  // namespace

// Reads the file anew on each call and copies the map out of the temporary Texts, so the table
// lives as long as any screen holds it.
std::shared_ptr<const std::map<std::string, std::map<std::string, std::string>>> textTable(
    const Assets& assets) {
    return std::make_shared<const std::map<std::string, std::map<std::string, std::string>>>(
        Texts(assets.folder() / "texts.json").all());
}

// A snapshot of plain pointers: labels created after the call are not in it, so callers build
// their interface first.
std::vector<std::pair<std::string, SceneObject*>> slottedLabels(platform::Scene& scene) {
    std::vector<std::pair<std::string, SceneObject*>> out;
    auto add = [&out](platform::Scene& s) {
        for (SceneObject* o : s.listDepthFirst())
            if (auto* slot = o->get<game::TextSlot>()) out.emplace_back(slot->slot, o);
    };
    add(scene);
    // The loading screen's labels are looked for in the persistent scene. The comparison keeps
    // labels from being listed twice when `scene` is that scene itself; without an engine only
    // `scene` is searched.
    if (platform::Engine* e = scene.engine())
        if (&e->persistentScene() != &scene) add(e->persistentScene());
    return out;
}

SceneObject* buildLanguagePopup(UiBuilder& ui, SceneObject* parent, SceneObject* target) {
    // The order must match languageInfo, which counts from 1: i = 2 shows the name of
    // languageInfo(3) and calls L3Korean. If kLanguageCount grows, this list must grow too, or the
    // new entries are null.
    static constexpr const char* kChoices[game::kLanguageCount] = {
        "L1English", "L2Japanese", "L3Korean", "L4SimplifiedChinese", "L5TraditionalChinese"};
    SceneObject* popup = ui.rect("LanguageSelectPopup", parent, {0, 0}, {1, 1});
    // Created before the card so that it lies beneath it and takes the taps that fall beside it.
    SceneObject* dim = ui.rect("Backdrop", popup, {0, 0}, {1, 1});
    ui.image(dim, Color::bytes(60, 30, 50, 110));
    ui.button(dim)->onClick.addListener(popup, [](SceneObject* p) { p->setActive(false); });
    // The back key uses the same button as a tap beside the card, so there is one way of closing
    // to maintain.
    popup->add<game::EscapeCloses>()->closeButton = dim;
    SceneObject* card = ui.box("LanguageCard", popup, {0.5f, 0.5f}, {}, {640, 860});
    ui.image(card, Color::bytes(255, 250, 253), "card");
    for (int i = 0; i < game::kLanguageCount; ++i) {
        const game::LanguageInfo& language = game::languageInfo(i + 1);
        // Buttons 120 high at steps of 155 leave gaps of 35. The fifth sits at -740 on a card 860
        // high; a sixth, at -895, would fall past its lower edge.
        SceneObject* b = textButton(ui, std::string("Language") + std::to_string(i + 1), card, {0.5f, 1},
                                    {0, -120.f - 155.f * float(i)}, {480, 120}, language.name, 54);
        // Each name is written in its own language, so its own glyph forms.
        if (auto* label = b->child(0)->get<platform::Label>()) label->setLanguage(language.pango);
        const char* choice = kChoices[i];
        // The handler runs long after this loop, so it captures both pointers by value; `choice`
        // points to a string literal, which outlives the pop-up.
        b->get<platform::Button>()->onClick.addListener(target, [popup, choice](SceneObject* t) {
            inviteAll(t, choice);
            popup->setActive(false);
        });
    }
    popup->setActive(false);
    return popup;
}

void buildFirst(platform::Scene& scene, const Assets& assets) {
    scene.create("GotoPlay")->add<game::GotoPlay>();
    // The run's loading screen: a canvas above every other, with a backdrop that takes the taps
    // meant for the scene below while it loads.
    UiBuilder ui(scene, assets);
    SceneObject* root = canvasOf(scene, "LoadingScreen", 100);
    SceneObject* screen = ui.rect("Screen", root, {0, 0}, {1, 1});
    ui.image(screen, Color::bytes(250, 236, 244));
    ui.button(screen);
    const Texts texts(assets.folder() / "texts.json");
    // English shows first; the slot lets slottedLabels find this label so that a chosen language
    // can replace it.
    giveSlot(ui.label(ui.box("LoadingText", screen, {0.5f, 0.5f}, {0, 150}, {800, 120}), texts["Loading"], 72,
                      kInk),
             "Loading")
        ->setBold(true);
    SceneObject* bar = ui.box("Bar", screen, {0.5f, 0.5f}, {0, 0}, {720, 60});
    ui.image(bar, Color::bytes(236, 206, 222), "card");
    // The fill grows from the bar's left edge as its horizontal scale goes from 0 to 1.
    SceneObject* fill = ui.rect("BarFill", bar, {0, 0}, {1, 1}, {}, {}, {0, 0.5f});
    ui.image(fill, kButton, "card");
    ui.label(ui.box("Percent", screen, {0.5f, 0.5f}, {0, -110}, {400, 100}), "0%", 60, kInk);
    // Sits on the canvas rather than on Screen, so hiding Screen leaves this component's own
    // object active.
    auto* loading = root->add<game::LoadingScreen>();
    loading->Screen = screen;
    loading->barFill = fill;
    // Found by name, so it must match the "Percent" box created above.
    loading->percentLoadedText = screen->findChild("Percent");
}

void buildStart(platform::Scene& scene, const Assets& assets,
                const std::vector<WardrobeCategory>& catalogue) {
    // Set before the renderers below name their layers; a scene without an engine skips it.
    if (scene.engine()) platform::SortingLayers::of(*scene.engine()).set(kDrawingLayers);
    SceneObject* cam = scene.create("MainCamera");
    cam->setTag("MainCamera");
    cam->setLocalPosition(Vec3{0, -1.5f, -10});
    auto* camera = cam->add<platform::Camera>();
    camera->setOrthographicSize(12);
    camera->setBackgroundColor(Color::bytes(252, 228, 240));

    // The pattern: soft stars at random turns over the whole picture, behind her.
    SceneObject* templ = scene.create("PatternStar");
    auto* star = templ->add<platform::SpriteRenderer>();
    // If the picture cannot be had, the star has no sprite and the rest of the screen is still
    // built.
    if (auto sprite =
            assets.artCache().sized(assets.folder() / "art" / "ui" / "pattern_star.svg", 160, 160)) {
        // 160 pixels at 100 to the unit make a star 1.6 units wide, which leaves about one unit
        // free at the grid's spacing of 2.6.
        sprite->pixelsPerUnit = 100;
        star->setSprite(*sprite);
    }
    star->setSortingLayer("Background");
    // Only a model for the grid's stars, so it is not shown itself.
    templ->setActive(false);
    SceneObject* pattern = scene.create("BGPattern");
    pattern->setLocalPosition(Vec3{-14, -26, 0});
    auto* grid = pattern->add<game::BGpatternscript>();
    grid->PatternTemplate = templ;
    grid->gridX = 12;
    grid->gridY = 16;
    grid->spacing = 2.6f;

    SceneObject* girl = buildDefaultGirl(scene, assets, catalogue);
    girl->setLocalScale(Vec3{0.72f, 0.72f, 1});
    girl->setLocalPosition(Vec3{0, 0.4f, 0});

    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    SceneObject* canvas = canvasOf(scene, "Canvas", 0);
    // Stretched across the top of the canvas, 120 narrower than it, which leaves 60 free on either
    // side.
    auto* title = giveSlot(ui.label(ui.rect("GameTitle", canvas, {0, 1}, {1, 1}, {0, -200}, {-120, 220}),
                                    texts["GameTitle"], 150, kInk),
                           "GameTitle");
    title->setBold(true);

    SceneObject* play =
        textButton(ui, "PlayBTN", canvas, {0.5f, 0}, {0, 430}, {600, 210}, texts["Play"], 100, "Play");
    auto* transition = play->add<game::SceneTransitioner>();
    transition->sceneToTransitionTo = kStageScene;
    // The handler looks the transitioner up on the button at each tap and uses it unchecked, so
    // the component must stay on this same object.
    play->get<platform::Button>()->onClick.addListener(
        play, [](SceneObject* o) { o->get<game::SceneTransitioner>()->Transition(); });

    SceneObject* language = ui.box("LanguageBTN", canvas, {0, 0}, {250, 160}, {400, 150});
    ui.image(language, kWhite, "card");
    // This label and the next have no slot, so slottedLabels passes them over; LanguageStartScreen
    // is handed both directly further down.
    ui.label(ui.rect("LanguageTitle", language, {0, 1}, {1, 1}, {0, -30}, {-30, 50}), "Language", 34, kInk);
    ui.label(ui.rect("LanguageText", language, {0, 0}, {1, 0}, {0, 50}, {-30, 70}), "English", 50, kInk)
        ->setBold(true);
    ui.button(language);

    SceneObject* quit =
        textButton(ui, "QuitBTN", canvas, {1, 0}, {-250, 160}, {400, 150}, texts["Quit"], 60, "Quit");
    quit->add<game::QuiScript>();
    quit->get<platform::Button>()->onClick.addListener(
        quit, [](SceneObject* o) { o->get<game::QuiScript>()->QuitGame(); });

    // Created empty first because the two need each other: the pop-up takes this object as its
    // target, and the component added to it below takes the pop-up.
    SceneObject* chooser = scene.create("LanguageStartScreen");
    SceneObject* popupCanvas = canvasOf(scene, "LanguageCanvas", 20);
    SceneObject* popup = buildLanguagePopup(ui, popupCanvas, chooser);
    auto* start = chooser->add<game::LanguageStartScreen>();
    start->LanguageText = language->findChild("LanguageText");
    start->LanguageTitle = language->findChild("LanguageTitle");
    start->LanguageSelectPopup = popup;
    start->table = textTable(assets);
    // Must come after the title, Play and Quit are built, or their labels would be missing from
    // the list and keep their English text.
    start->slots = slottedLabels(scene);
    // Connected only here because the pop-up did not exist yet when the button was made.
    language->get<platform::Button>()->onClick.addListener(popup, [](SceneObject* p) { p->setActive(true); });

    // The back key closes the chooser as on the stage. With nothing open it does nothing (no
    // LeaveCard): a player pressing it twice to close the chooser must not lose the game to the
    // second press, and Quit is a tap away.
    scene.create("BackKey")->add<game::EscapeKey>();
}

}  // namespace content
