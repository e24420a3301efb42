/*
 * Builds the save card over the wardrobe panel: a row of page controls, three slot columns, the
 * portrait camera, a notice, a shutter sound and the button that opens it all. buildSaveCard finds
 * the registry, the Player and the panel first, then hands them to the helpers in one Build. Taps
 * on save and load go to the SaveLoadFlow on the script holder, while deleting and paging go to
 * the Player. Each helper also stores the objects it makes in the Player's or the registry's
 * fields, which is how the game code reaches them later.
 */
#include "content/SaveCard.hpp"

#include <memory>
#include <string>

#include "content/Catalogue.hpp"
#include "content/Sounds.hpp"
#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/PanelOpener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/TextInput.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/Player.hpp"
#include "saving/PortraitCamera.hpp"
#include "saving/SaveInputText.hpp"
#include "saving/SaveLoadFlow.hpp"
#include "saving/SaveSlotNumber.hpp"
#include "saving/SaveSlotPicture.hpp"
#include "stage/ActiveItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

const Color kWhite = Color::bytes(255, 255, 255);
const Color kCardColour = Color::bytes(255, 250, 253);
const Color kButtonColour = Color::bytes(214, 112, 160);
const Color kSoft = Color::bytes(250, 228, 240);

// Portraits are 3:4, as large as the save files have room for and a slot can show sharply.
constexpr int kPortraitWidth = 384, kPortraitHeight = 512;
// The name a player gives a slot, in user-perceived characters.
constexpr std::size_t kNameLength = 20;
// The card, in the canvas's reference pixels, and a slot's column on it.
constexpr float kCardWidth = 1040, kCardHeight = 630, kColumn = 345;
// 186 by 248 is the same 3:4 as the portrait image, so change width and height together. kPictureY
// is the picture's centre above the middle of the slot.
constexpr float kPictureW = 186, kPictureH = 248, kPictureY = 80;

// What the helpers share during one buildSaveCard call. It holds references and lives on that
// call's stack, so a listener must capture plain pointers or numbers from it, not the Build
// itself.
struct Build {
    platform::Scene& scene;
    const StageParts& parts;
    UiBuilder ui;
    Texts texts;
    // Neither pointer is null: buildSaveCard returns before making a Build if either is missing,
    // and the helpers rely on that.
    game::Player* player;
    game::ActiveItems* registry;
};

// The slot name serves twice: it picks the starting text from the texts and tags the label through
// giveSlot. The button comes back without an action; the caller adds one.
SceneObject* textButton(Build& b, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                        Vec2 size, const std::string& slot, float fontSize = 40) {
    SceneObject* o = b.ui.box(name, parent, anchor, at, size);
    b.ui.image(o, kButtonColour, "card");
    giveSlot(b.ui.label(b.ui.rect("Text", o, {0, 0}, {1, 1}), b.texts[slot], fontSize, kWhite), slot)
        ->setBold(true);
    b.ui.button(o);
    return o;
}

// Sits at an offset from its parent's middle, with the symbol at half the button's size: 88 gives
// a 44 font.
SceneObject* roundButton(Build& b, const std::string& name, SceneObject* parent, Vec2 at, float size,
                         const char* symbol) {
    SceneObject* o = b.ui.box(name, parent, {0.5f, 0.5f}, at, {size, size});
    b.ui.image(o, kWhite, "round_button");
    b.ui.label(b.ui.rect("Symbol", o, {0, 0}, {1, 1}), symbol, size * 0.5f, kInk)->setBold(true);
    b.ui.button(o);
    return o;
}

// A one-line field on a white card: its label shows the text and the caret, the hint the empty field.
platform::InputField* textField(Build& b, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size,
                                const std::string& hint, float fontSize, const std::string& hintSlot = {}) {
    SceneObject* o = b.ui.box(name, parent, {0.5f, 0.5f}, at, size);
    b.ui.image(o, kWhite, "card");
    auto* field = o->add<platform::InputField>();
    // A name longer than the field (from a labels file written elsewhere) is cut at its edge,
    // not run on over the next slot.
    o->add<platform::RectClip>();
    // Text and placeholder get the same rectangle, 24 narrower than the field, so the hint stands
    // just where the typed text will.
    SceneObject* text = b.ui.rect("Text", o, {0, 0}, {1, 1}, {}, {-24, 0});
    b.ui.label(text, "", fontSize, kInk);
    SceneObject* placeholder = b.ui.rect("Placeholder", o, {0, 0}, {1, 1}, {}, {-24, 0});
    platform::Label* hintLabel = b.ui.label(placeholder, hint, fontSize, Color::bytes(200, 160, 186));
    // The page field passes no slot name, as its hint is the plain digit 1.
    if (!hintSlot.empty()) giveSlot(hintLabel, hintSlot);
    field->textComponent = text;
    field->placeholder = placeholder;
    return field;
}

// The button must already have its Button component, which both button makers add. The action
// receives the target as its argument, so most actions below need no capture for it.
void onTap(SceneObject* button, SceneObject* target, std::function<void(SceneObject*)> action) {
    button->get<platform::Button>()->onClick.addListener(target, std::move(action));
}

// One slot's column: its portrait on a soft frame (or the empty mark), its number, its name
// field, its save and load buttons, and its delete button that asks first.
void buildSlot(Build& b, SceneObject* card, int k, SceneObject* playerObject) {
    const std::string n = std::to_string(k);
    // Slot 2 is in the middle: k = 1, 2, 3 gives x = -345, 0, 345. Each slot is 325 wide, which
    // leaves 20 between neighbours.
    const float x = (k - 2) * kColumn;
    SceneObject* slot =
        b.ui.box("SaveSlot" + n, card, {0.5f, 0.5f}, {x, -40}, {kColumn - 20, kCardHeight - 120});

    SceneObject* picture =
        b.ui.box("SlotPicture" + n, slot, {0.5f, 0.5f}, {0, kPictureY}, {kPictureW, kPictureH});
    SceneObject* frame = b.ui.rect("PictureFrame", picture, {0, 0}, {1, 1});
    b.ui.image(frame, kSoft, "card")->setRaycastTarget(false);
    SceneObject* empty = b.ui.rect("EmptySlot", picture, {0, 0}, {1, 1});
    b.ui.image(empty, Color::bytes(246, 236, 242), "card")->setRaycastTarget(false);
    giveSlot(b.ui.label(b.ui.rect("Text", empty, {0, 0}, {1, 1}), b.texts["SlotEmpty"], 34,
                        Color::bytes(190, 150, 176)),
             "SlotEmpty");
    SceneObject* portrait = b.ui.rect("Portrait", picture, {0, 0}, {1, 1}, {}, {-8, -8});
    portrait->add<platform::UiImage>()->setRaycastTarget(false);
    // The inset leaves 178 by 240, not quite 3:4. Keeping the aspect draws a 384 by 512 portrait
    // about 178 by 237 instead of stretching it.
    portrait->get<platform::UiImage>()->setPreserveAspect(true);

    SceneObject* number = b.ui.box("SlotNumber" + n, slot, {0.5f, 0.5f}, {-118, kPictureY + 104}, {72, 56});
    b.ui.image(number, kWhite, "card")->setRaycastTarget(false);
    b.ui.label(number, "", 30, kInk)->setBold(true);
    auto* numberWidget = number->add<game::SaveSlotNumber>();
    numberWidget->ScriptHolder = b.parts.scriptHolder;
    // Filenumber counts from 0, so slot 1 starts at 0. The picture widget and the Save, Load and
    // DeleteSlot calls take k itself, counted from 1.
    numberWidget->Filenumber = k - 1;  // page 1

    platform::InputField* field = textField(b, "SlotName" + n, slot, {0, -96}, {kColumn - 30, 76},
                                            b.texts["SlotNameHint"], 34, "SlotNameHint");
    field->inputFilter = platform::graphemeLimit(kNameLength);
    // Has to sit on the field's own object, because the end-of-edit listener below looks it up
    // there.
    auto* name = field->object()->add<game::SaveInputText>();
    name->ScriptHolder = b.parts.scriptHolder;
    name->SlotNumber = number;
    field->onEndEdit.addListener(field->object(), [](SceneObject* o, const std::string& text) {
        o->get<game::SaveInputText>()->NameEdited(text);
    });

    SceneObject* save =
        textButton(b, "SlotSave" + n, slot, {0.5f, 0.5f}, {-78, -200}, {150, 104}, "SlotSave");
    SceneObject* load = textButton(b, "SlotLoad" + n, slot, {0.5f, 0.5f}, {78, -200}, {150, 104}, "SlotLoad");
    SceneObject* holder = b.parts.scriptHolder;
    // The flow is looked up at the tap, not here, because buildSaveCard adds it to the holder only
    // after the slots are built.
    onTap(save, holder, [k](SceneObject* h) {
        if (auto* flow = h->get<game::SaveLoadFlow>()) flow->Save(k);
    });
    onTap(load, holder, [k](SceneObject* h) {
        if (auto* flow = h->get<game::SaveLoadFlow>()) flow->Load(k);
    });

    // Deleting asks every time, inside the slot.
    SceneObject* del = roundButton(b, "SlotDelete" + n, slot, {118, kPictureY + 104}, 88, "\u2715");
    // Made after the picture and the delete button, so it draws over them. It spans y from -55 to
    // 215 in the slot, just clear of the name field, whose top edge is at -58.
    SceneObject* ask = b.ui.box("DeleteAsk" + n, slot, {0.5f, 0.5f}, {0, kPictureY}, {kColumn - 24, 270});
    b.ui.image(ask, kCardColour, "card");
    giveSlot(b.ui.label(b.ui.rect("Question", ask, {0, 1}, {1, 1}, {0, -60}, {-20, 90}),
                        b.texts["SlotDeleteAsk"], 38, kInk),
             "SlotDeleteAsk")
        ->setBold(true);
    SceneObject* yes = textButton(b, "DeleteYes" + n, ask, {0.5f, 0}, {-74, 70}, {132, 100}, "SlotDeleteYes");
    SceneObject* no = textButton(b, "DeleteNo" + n, ask, {0.5f, 0}, {74, 70}, {132, 100}, "SlotDeleteNo");
    // Escape goes the way of the No button, so it closes the question without deleting.
    ask->add<game::EscapeCloses>()->closeButton = no;
    ask->setActive(false);
    onTap(del, ask, [](SceneObject* a) { a->setActive(true); });
    onTap(no, ask, [](SceneObject* a) { a->setActive(false); });
    onTap(yes, ask, [playerObject, k](SceneObject* a) {
        a->setActive(false);
        if (auto* p = playerObject->get<game::Player>()) p->DeleteSlot(k);
    });

    auto* widget = picture->add<game::SaveSlotPicture>();
    widget->player = playerObject;
    widget->SelectedInitilaSlot = k;
    widget->screenshot_backround = portrait;
    widget->pinkBG = frame;
    widget->emptyMark = empty;
    widget->loadButton = load;

    // The two owners number their fields differently: the Player's run from 1 and the registry's
    // from 0. SaveSlot1 is therefore the first slot in the Player but the second in the registry.
    game::Player& p = *b.player;
    (k == 1 ? p.SectionNumber : k == 2 ? p.SectionNumber2 : p.SectionNumber3) = number;
    (k == 1 ? p.Sect1Text : k == 2 ? p.Sect2Text : p.Sect3Text) = field->object();
    (k == 1 ? p.SaveSlot1 : k == 2 ? p.SaveSlot2 : p.SaveSlot3) = picture;
    (k == 1 ? b.registry->SaveSlot0 : k == 2 ? b.registry->SaveSlot1 : b.registry->SaveSlot2) = picture;
}

// Builds the page controls and hands them to the Player, which does the paging: the arrows call
// PrevPage and NextPage, and a typed number goes to SubmitPageNumber when the edit ends.
void buildPageRow(Build& b, SceneObject* card, SceneObject* playerObject) {
    const float y = kCardHeight / 2 - 58;
    SceneObject* prev = roundButton(b, "PrevPageBTN", card, {-230, y}, 96, "\u25c0");
    SceneObject* next = roundButton(b, "NextPageBTN", card, {190, y}, 96, "\u25b6");
    platform::InputField* page = textField(b, "PageField", card, {-80, y}, {140, 84}, "1", 40);
    // Three digits are enough for the 999 shown beside the field.
    page->inputFilter = platform::digitsOnly(3);
    // Set without notifying, so filling in the first page number does not count as a change by the
    // player.
    page->setTextWithoutNotify("1");
    b.ui.label(b.ui.box("PageCount", card, {0.5f, 0.5f}, {50, y}, {120, 84}), "/ 999", 40, kInk);
    onTap(prev, playerObject, [](SceneObject* o) { o->get<game::Player>()->PrevPage(); });
    onTap(next, playerObject, [](SceneObject* o) { o->get<game::Player>()->NextPage(); });
    page->onEndEdit.addListener(playerObject, [](SceneObject* o, const std::string& text) {
        o->get<game::Player>()->SubmitPageNumber(text);
    });
    b.player->currentPage = page->object();
    b.player->prevPageButton = prev;
    b.player->nextPageButton = next;
}

// A second camera that draws into its own image instead of the screen. Its clear background leaves
// everything around her transparent.
SceneObject* buildPortraitCamera(Build& b, SceneObject* card) {
    SceneObject* o = b.scene.create("PortraitCamera");
    o->setLocalPosition(platform::Vec3{0, 0, -10});
    auto* camera = o->add<platform::Camera>();
    camera->setBackgroundColor({0, 0, 0, 0});
    camera->setTargetImage(std::make_shared<platform::Image>(kPortraitWidth, kPortraitHeight));
    // The stage's own scenery stays out: she stands on nothing in her portrait.
    std::vector<std::string> layers;
    // Filters by exclusion, so a layer added to kDrawingLayers later appears in portraits unless
    // it is named here.
    for (const std::string& layer : kDrawingLayers)
        if (layer != "Background" && layer != "UI") layers.push_back(layer);
    camera->setCullingLayers(std::move(layers));
    auto* portraits = o->add<game::PortraitCamera>();
    portraits->Camera = o;
    portraits->LoadMenu = card;
    // From the top of her hair to her shoes, wherever the panel's slide has put her.
    portraits->Subject = b.parts.girl;
    // A centre of 0.2 with a half height of 8.6 frames y from -8.4 to 8.8. At 3:4 that 17.2 of
    // height shows 12.9 of width.
    portraits->frameCentreX = 0;
    portraits->frameCentreY = 0.2f;
    portraits->frameHalfHeight = 8.6f;
    return o;
}

}  // namespace

void buildSaveCard(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    SceneObject* holder = parts.scriptHolder;
    auto* registry = game::registryOf(holder);
    SceneObject* playerObject = registry ? registry->PlayerwithScript : nullptr;
    auto* player = playerObject ? playerObject->get<game::Player>() : nullptr;
    SceneObject* panel = scene.findIncludingInactive("WardrobePanel");
    // Leaves before anything is created, so a stage lacking one of these gets neither card nor
    // save button, rather than half of them.
    if (!registry || !player || !panel) return;
    Build b{scene, parts, UiBuilder(scene, assets), Texts(assets.folder() / "texts.json"), player, registry};

    // Over the whole panel, tabs and all; its slots stand at the panel's top.
    SceneObject* card = b.ui.rect("SaveCard", panel, {0, 0}, {1, 1});
    b.ui.image(card, kCardColour);
    // Hung from the panel's top edge: the centre is 315 + 10 below it, which leaves a gap of 10
    // above the body.
    SceneObject* body =
        b.ui.box("SaveCardBody", card, {0.5f, 1}, {0, -kCardHeight / 2 - 10}, {kCardWidth, kCardHeight});
    buildPageRow(b, body, playerObject);
    SceneObject* close =
        roundButton(b, "SaveCardClose", body, {kCardWidth / 2 - 64, kCardHeight / 2 - 58}, 88, "\u2715");
    onTap(close, card, [](SceneObject* c) { c->setActive(false); });
    card->add<game::EscapeCloses>()->closeButton = close;
    for (int k = 1; k <= 3; ++k) buildSlot(b, body, k, playerObject);
    registry->SaveLoadCamera = buildPortraitCamera(b, card);

    // A child of the canvas, not of the card, so it can show while the card is closed. It takes no
    // touches from what lies under it.
    SceneObject* notice = b.ui.box("SaveNotice", parts.canvas, {0.5f, 0.5f}, {0, 200}, {620, 130});
    b.ui.image(notice, Color::bytes(255, 250, 253, 235), "card")->setRaycastTarget(false);
    b.ui.label(b.ui.rect("Text", notice, {0, 0}, {1, 1}), "", 46, kInk)->setRaycastTarget(false);
    notice->setActive(false);
    auto* flow = holder->add<game::SaveLoadFlow>();
    flow->ScriptHolder = holder;
    flow->notice = notice;
    flow->savedText = b.texts["SlotSaved"];
    flow->notSavedText = b.texts["SlotNotSaved"];
    flow->savedNoPictureText = b.texts["SlotSavedNoPicture"];
    SceneObject* shutter = scene.create("Sound_Shutter");
    auto* sound = shutter->add<platform::AudioSource>();
    // loadSound gives null when the file is missing or in the wrong format; the source then has no
    // clip, and the card is still built.
    sound->clip = loadSound(assets.folder() / "sounds", "shutter.wav");
    sound->output = "SFX";
    sound->playOnAwake = false;
    flow->shutter = shutter;
    card->setActive(false);

    // In the top row with the settings, reset and picture buttons, at the far end, where it
    // covers neither her head nor the edit buttons: opens the card over the wardrobe, and the
    // wardrobe with it when it has slid away.
    SceneObject* open = b.ui.box("SaveBTN", parts.canvas, {1, 1}, {-86, -90}, {124, 124});
    b.ui.image(open, kWhite, "round_button");
    b.ui.label(b.ui.rect("Symbol", open, {0, 0}, {1, 1}), "\u2605", 60, kInk)->setBold(true);
    b.ui.button(open);
    onTap(open, card, [registry, player](SceneObject* c) {
        // Without a PanelOpener the wardrobe counts as open, and the button simply toggles the
        // card.
        auto* opener = registry->PanelOpener ? registry->PanelOpener->get<game::PanelOpener>() : nullptr;
        const bool panelAway = opener && opener->isClosed();
        // With the wardrobe away the tap brings it back with the card; else it toggles the card.
        const bool show = panelAway || !c->activeSelf();
        // The card may still be active on a wardrobe that slid away; a plain toggle would then
        // hide it, so panelAway forces it to show.
        c->setActive(show);
        if (!show) return;
        // panelAway is true only when opener was found, so the pointer needs no second check.
        if (panelAway) opener->OpenThisPanel();
        player->ShowPage();
    });
}

}  // namespace content
