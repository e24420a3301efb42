#include "content/StageInterface.hpp"

#include <memory>
#include <vector>

#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "menus/CloseWhenOutsideUI.hpp"
#include "menus/EscapeCloses.hpp"
#include "menus/FullScreenScript.hpp"
#include "menus/PanelSideOpener.hpp"
#include "menus/ToggleTrueFalse.hpp"
#include "menus/UIPointerHandle.hpp"
#include "menus/UnderBubbles.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/WrapLayout.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/Btn_DeleteDrag.hpp"
#include "stage/CopySparkle.hpp"
#include "stage/HideItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

constexpr float kRoundButton = 124;

struct EditButton {
    const char* field;
    const char* symbol;
    const char* art;  // a picture of what the tool does, in place of the symbol
};

// Symbols every installed font has; the buttons are named after the registry's fields. The tools
// that act on the front item show pictures of what they do to it.
const EditButton kEditButtons[] = {
    {"ButtonUndo", "\u21b6", nullptr},
    {"ButtonRedo", "\u21b7", nullptr},
    {"ButtonFlip", "\u21c6", "tool_flip"},
    {"ButtonbringtoTop", "\u2191", "tool_layers"},
    {"ButtonSendBack", "\u2193", "tool_send_back"},
    {"ButtonMagnet", "\u2229", "tool_magnet"},
    {"ButtonDelete", "\u2716", "tool_delete"},
};

// The object takes the given name, and callers find it again by that name, so renaming a button
// here breaks the lookups. The symbol is a child called Symbol, which buildEditButtons hides when
// it has a picture instead.
SceneObject* roundButton(UiBuilder& ui, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                         const char* symbol) {
    SceneObject* o = ui.box(name, parent, anchor, at, {kRoundButton, kRoundButton});
    ui.image(o, Color::bytes(255, 255, 255), "round_button");
    ui.label(ui.rect("Symbol", o, {0, 0}, {1, 1}), symbol, 60, kInk)->setBold(true);
    ui.button(o);
    return o;
}

// The bubble: the take-off button at its left end, then the colour choices.
constexpr float kBubbleWidth = 710, kBubbleHeight = 220, kBubblePad = 15;
constexpr float kTakeOffWidth = 150, kTakeOffGap = 16;

// A garment's way off, the same in every card and in the card that holds it alone: a shirt lifted
// away over the word, a full finger's size.
SceneObject* buildTakeOff(UiBuilder& ui, SceneObject* card, SceneObject* bubble, const Texts& texts) {
    SceneObject* b = ui.rect("TakeOffBTN", card, {0, 0.5f}, {0, 0.5f}, {kBubblePad + kTakeOffWidth / 2, 0},
                             {kTakeOffWidth, kBubbleHeight - 2 * kBubblePad});
    ui.image(b, Color::bytes(255, 232, 242), "card");
    SceneObject* icon = ui.rect("Icon", b, {0.5f, 1}, {0.5f, 1}, {0, -62}, {100, 100});
    ui.image(icon, Color::bytes(255, 255, 255))->setSprite(ui.art("take_off"));
    icon->get<platform::UiImage>()->setRaycastTarget(false);
    platform::Label* label = giveSlot(
        ui.label(ui.rect("Label", b, {0, 0}, {1, 0}, {0, 36}, {-14, 56}), texts["TakeOff"], 32, kInk),
        "TakeOff");
    label->setBold(true);
    label->setRaycastTarget(false);
    ui.button(b)->onClick.addListener(bubble, [](SceneObject* self) {
        if (auto* under = self->get<game::UnderBubbles>()) under->TakeOffOffered();
    });
    bubble->get<game::UnderBubbles>()->TakeOffChoices.push_back(b);
    return b;
}

SceneObject* buildCard(UiBuilder& ui, SceneObject* bubble, const std::string& name, Vec2 anchorMax, Vec2 at,
                       Vec2 size) {
    SceneObject* group = ui.rect(name, bubble, {0, 0}, anchorMax, at, size);
    group->add<platform::UiGroup>();
    group->add<game::UIPointerHandle>();
    ui.image(group, Color::bytes(255, 255, 255), "card");
    return group;
}

// Choice 0 is the garment's own colours, the others are its colour maps: nine swatches in two
// balanced rows, large enough for a finger on a phone, beside the garment's way off.
void buildChoices(UiBuilder& ui, SceneObject* bubble, const std::string& name,
                  const std::vector<Color>& colours, const Texts& texts) {
    SceneObject* group = buildCard(ui, bubble, name, {1, 1}, {}, {});
    buildTakeOff(ui, group, bubble, texts);
    const float left = kBubblePad + kTakeOffWidth + kTakeOffGap;
    SceneObject* row = ui.rect("Choices", group, {0, 0}, {1, 1}, {(left - kBubblePad) / 2, 0},
                               {-left - kBubblePad, -2 * kBubblePad});
    auto* grid = row->add<platform::WrapLayout>();
    grid->setCellSize({84, 84});
    grid->setSpacing({10, 10});
    grid->setBalanced(true);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SceneObject* swatch =
            ui.rect(name + "Choice" + std::to_string(i), row, {0, 0.5f}, {0, 0.5f}, {}, {84, 84});
        ui.image(swatch, colours[i], "swatch");
        ui.button(swatch);
    }
}

constexpr float kSlideSeconds = 0.3f;
// The side panel's open x has to equal the x that buildEditButtons places it at, because it starts
// open there without playing a slide. Closed, its centre is 80 past the dock's right edge; being
// 150 wide, its left edge is then 5 past it and the whole column is cut off.
constexpr float kSideOpenX = -86, kSideClosedX = 80, kPaletteOpenX = 20, kPaletteClosedX = -400;

// An eased slide of the anchored x position (smoothstep in eight straight pieces).
std::shared_ptr<platform::AnimationClip> slideX(float from, float to) {
    auto clip = std::make_shared<platform::AnimationClip>();
    std::vector<platform::Keyframe> keys;
    for (int i = 0; i <= 8; ++i) {
        // The curve starts and ends gently. Sliding from 80 to -86, a quarter of the way through
        // (0.075 s) k is 0.156 and x about 54, and halfway (0.15 s) k is 0.5 and x is -3. Both
        // ends land exactly on from and to, so repeated slides do not drift.
        const float t = static_cast<float>(i) / 8, k = t * t * (3 - 2 * t);
        keys.push_back({t * kSlideSeconds, from + (to - from) * k});
    }
    clip->track("", platform::AnimatedProperty::AnchoredX, keys);
    return clip;
}

// Both axes get the same keys, so the object keeps its proportions while it grows.
std::shared_ptr<platform::AnimationClip> scaleClip(float from, float to) {
    auto clip = std::make_shared<platform::AnimationClip>();
    clip->track("", platform::AnimatedProperty::ScaleX, {{0, from}, {0.15f, to}});
    clip->track("", platform::AnimatedProperty::ScaleY, {{0, from}, {0.15f, to}});
    return clip;
}

}  // namespace

void buildEditButtons(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    // The dock is the screen beside the wardrobe: all of it upright, the left part in landscape. It
    // cuts off the side panel when that slides out past its edge.
    SceneObject* dock = ui.rect("SideDock", parts.canvas, {0, 0}, {1, 1});
    // In landscape the right 1080 units are left to the wardrobe, and the pivot on the left edge
    // keeps the dock against the left of the screen.
    dock->add<platform::ShapeAnchors>()->landscape = {{0, 0}, {1, 1}, {-1080, 0}, {0, 0.5f}};
    dock->add<platform::RectClip>();
    // The pivot is at the top, so the column hangs down from 150 below the dock's top edge and a
    // change of its height moves the lower end alone.
    SceneObject* column = ui.rect("EditButtons", dock, {1, 1}, {1, 1}, {-86, -150}, {150, 1050}, {0.5f, 1});
    float y = -70;
    for (const EditButton& e : kEditButtons) {
        SceneObject* b = roundButton(ui, e.field, column, {0.5f, 1}, {0, y}, e.symbol);
        // The symbol gives way when the picture was really found. With no art named, or none
        // loaded, the button keeps its symbol and is not left blank.
        if (platform::Sprite icon = e.art ? ui.art(e.art) : platform::Sprite{}; icon.image) {
            SceneObject* symbol = b->findChild("Symbol");
            symbol->setActive(false);
            SceneObject* picture = ui.rect("Icon", b, {0, 0}, {1, 1}, {}, {-34, -34});
            ui.image(picture, Color::bytes(255, 255, 255))->setSprite(icon);
            // Touches pass the picture by and reach the button under it.
            picture->get<platform::UiImage>()->setRaycastTarget(false);
        }
        // Steps of 146 put the seventh button's centre at -946 and its lower edge at -1008, inside
        // the column's 1050. An eighth would hang out below.
        y -= kRoundButton + 22;
    }
    // Works for buttons made in the loop above, since the object found is used without a test. The
    // step is a member pointer, so one listener body serves both undo and redo, and a tap does
    // nothing while the holder has no HistoryStates.
    auto bind = [&](const char* name, void (game::HistoryStates::*step)()) {
        scene.findIncludingInactive(name)->get<platform::Button>()->onClick.addListener(
            parts.scriptHolder, [step](SceneObject* holder) {
                if (auto* history = holder->get<game::HistoryStates>()) (history->*step)();
            });
    };
    bind("ButtonUndo", &game::HistoryStates::Undo);
    bind("ButtonRedo", &game::HistoryStates::Redo);
}

// A dim backdrop over the whole screen behind an overlay's card: a touch on it, outside the card,
// closes the overlay.
SceneObject* overlayWithBackdrop(UiBuilder& ui, const std::string& name, SceneObject* parent,
                                 SceneObject* card) {
    SceneObject* backdrop = ui.rect(name + "Backdrop", parent, {0, 0}, {1, 1});
    ui.image(backdrop, Color::bytes(60, 30, 50, 110));
    // The backdrop is made after the card and would otherwise draw over it and take its touches.
    backdrop->setAsFirstSibling();
    auto* seen = card->add<game::FullScreenScript>();
    seen->ScreenshotCanvas = parent;
    // The closer sits on the backdrop but is told about the card and the parent: the card carries
    // the FullScreenScript it refers to, and the parent is the whole overlay, backdrop included.
    auto* closer = backdrop->add<game::CloseWhenOutsideUI>();
    closer->goWithFullScreenScriptInIt = card;
    closer->ScreenshotCanvas = parent;
    return backdrop;
}

// The reset takes off everything she wears at one tap, so it asks first: yes resets, no (or
// Escape, or a touch beside the card) keeps the look as it is.
static SceneObject* buildResetCard(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    SceneObject* canvas = scene.create("ResetAskCanvas");
    auto* c = canvas->add<platform::Canvas>();
    c->setScaleMode(platform::CanvasScale::Expand);
    c->setSortOrder(44);
    canvas->add<platform::RectTransform>();
    SceneObject* dim = ui.rect("Dim", canvas, {0, 0}, {1, 1});
    ui.image(dim, Color::bytes(60, 30, 50, 110));
    ui.button(dim)->onClick.addListener(canvas, [](SceneObject* o) { o->setActive(false); });
    // Answers a thumb finds at once: 150 reference pixels are 50 dp on a 1080 pixel wide phone.
    SceneObject* card = ui.box("ResetCard", canvas, {0.5f, 0.55f}, {0, 0}, {800, 480});
    ui.image(card, Color::bytes(255, 250, 253), "card");
    giveSlot(ui.label(ui.rect("Question", card, {0, 1}, {1, 1}, {0, -120}, {-60, 120}), texts["ResetAsk"], 52,
                      kInk),
             "ResetAsk")
        ->setBold(true);
    auto answer = [&](const std::string& name, float x, const std::string& slot) {
        SceneObject* o = ui.box(name, card, {0.5f, 0}, {x, 115}, {300, 150});
        ui.image(o, Color::bytes(214, 112, 160), "card");
        giveSlot(ui.label(ui.rect("Text", o, {0, 0}, {1, 1}, {}, {-20, -10}), texts[slot], 44,
                          Color::bytes(255, 255, 255)),
                 slot)
            ->setRaycastTarget(false);
        ui.button(o);
        return o;
    };
    SceneObject* yes = answer("ResetYesBTN", -170, "ResetYes");
    SceneObject* no = answer("ResetNoBTN", 170, "ResetNo");
    yes->get<platform::Button>()->onClick.addListener(parts.scriptHolder,
                                                      [canvas](SceneObject* holderObject) {
                                                          canvas->setActive(false);
                                                          if (auto* registry = game::registryOf(holderObject))
                                                              registry->ResetGame();
                                                      });
    no->get<platform::Button>()->onClick.addListener(canvas, [](SceneObject* o) { o->setActive(false); });
    canvas->add<game::EscapeCloses>()->closeButton = no;
    canvas->setActive(false);
    return canvas;
}

void buildSettings(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* holder = ui.rect("Settings", parts.canvas, {0, 0}, {1, 1});
    SceneObject* overlay = ui.rect("SettingsOverlay", holder, {0.5f, 0.62f}, {0.5f, 0.62f}, {}, {760, 420});
    ui.image(overlay, Color::bytes(255, 250, 253), "card");
    overlayWithBackdrop(ui, "Settings", holder, overlay);
    giveSlot(ui.label(ui.rect("SettingsTitle", overlay, {0, 1}, {1, 1}, {0, -60}, {-60, 90}), "Settings", 56,
                      kInk),
             "SettingsTitleText");
    giveSlot(ui.label(ui.rect("MagnetLabel", overlay, {0, 0.5f}, {0, 0.5f}, {190, -30}, {300, 80}), "Magnet",
                      44, kInk),
             "Magnet");
    SceneObject* track =
        ui.rect("SettingsMagnetSwitch", overlay, {1, 0.5f}, {1, 0.5f}, {-200, -30}, {220, 60});
    ui.image(track, Color::bytes(236, 206, 222), "card");
    SceneObject* knob = ui.rect("Knob", track, {0, 0}, {0, 1}, {}, {70, 0});
    ui.image(knob, Color::bytes(214, 112, 160), "round_button");
    auto* slider = track->add<platform::Slider>();
    slider->setRange(0, 1);
    slider->setWholeNumbers(true);
    slider->handleRect = knob;
    // The slider starts where the magnet stands.
    platform::Engine* engine = parts.scriptHolder ? parts.scriptHolder->engine() : nullptr;
    auto* prefs = engine ? engine->service<platform::Prefs>() : nullptr;
    slider->setValueWithoutNotify(prefs ? static_cast<float>(prefs->getInt("snapMagnet", 1) != 0) : 1.0f);
    slider->onValueChanged.addListener(parts.scriptHolder, [](SceneObject* holderObject, float) {
        if (auto* registry = game::registryOf(holderObject)) registry->MagnetSliderValueChanged();
    });
    holder->setActive(false);
    SceneObject* clear = roundButton(ui, "ClearBTN", parts.canvas, {0, 1}, {236, -90}, "\u21ba");
    SceneObject* ask = buildResetCard(scene, assets, parts);
    clear->get<platform::Button>()->onClick.addListener(ask, [](SceneObject* a) { a->setActive(true); });
    SceneObject* gear = roundButton(ui, "SettingsBTN", parts.canvas, {0, 1}, {86, -90}, "\u2699");
    gear->add<game::ToggleTrueFalse>()->ObjectToToggle = holder;
    gear->get<platform::Button>()->onClick.addListener(gear, [](SceneObject* g) {
        if (auto* t = g->get<game::ToggleTrueFalse>()) t->ToggleOpen();
    });
}

// The sparkle over a new accessory copy: its own picture over everything on her, and a bright chime.
static void buildCopySparkle(platform::Scene& scene, const Assets& assets) {
    SceneObject* o = scene.create("NewCopySparkle");
    auto* r = o->add<platform::SpriteRenderer>();
    // If the art cannot be placed, the object is still built without a picture, so the chime and
    // the CopySparkle component remain.
    if (auto placed = assets.artCache().bodyGrid(assets.art("sparkle"), 100.0f)) r->setSprite(placed->sprite);
    r->setSortingLayer("OverHair");
    r->setSortingOrder(10000);
    auto* sound = o->add<platform::AudioSource>();
    sound->clip = platform::AudioClip::tone("Sparkle", 1320, 0.15f, 0.35f, 22050);
    sound->output = "SFX";
    sound->playOnAwake = false;
    o->add<game::CopySparkle>();
    // Hidden after its parts are in place, and the sound does not play on awake, so nothing is
    // seen or heard before the first copy.
    o->setActive(false);
}

// The full-screen picture view: a picture on a dim backdrop; a touch beside the picture closes it.
void buildFullScreenView(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* view = ui.rect("ScreenshotCanvas", parts.canvas, {0, 0}, {1, 1});
    SceneObject* frame = ui.rect("FullScreenPicture", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 1600});
    ui.image(frame, Color::bytes(255, 255, 255), "card");
    // The picture is 40 units smaller than the frame, which leaves a white border of 20 all round.
    // It starts without a sprite and lets touches through to the frame.
    ui.rect("Picture", frame, {0, 0}, {1, 1}, {}, {-40, -40})
        ->add<platform::UiImage>()
        ->setRaycastTarget(false);
    overlayWithBackdrop(ui, "FullScreen", view, frame);
    view->setActive(false);
}

// The side panel's handle and the palette's button, and their slides: the side panel stands open,
// the palette folded away to the left so it never covers her until the player asks for it.
void buildPanelControls(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    // The side panel and the palette are handled apart: if one was not built, its handle or button
    // and its slides are left out and the other still works.
    UiBuilder ui(scene, assets);
    SceneObject* side = scene.findIncludingInactive("EditButtons");
    SceneObject* palette = scene.findIncludingInactive("ColourPalette");
    SceneObject* o = scene.create("PanelSideOpener", parts.canvas);
    auto* opener = o->add<game::PanelSideOpener>();
    opener->SidePanel = side;
    opener->ColourPalette = palette;
    if (side) {
        auto* a = side->add<platform::Animator>();
        // True means standing open here, and the start value matches where the panel was placed.
        // Each clip starts where the other ends.
        a->addBool("Open", true);
        a->setClip("Open", true, slideX(kSideClosedX, kSideOpenX));
        a->setClip("Open", false, slideX(kSideOpenX, kSideClosedX));
        // Hung on the column's left edge and sticking out beyond it. When the panel is closed that
        // edge is 5 past the dock, so the handle still covers the last 57 to 1 units inside and
        // can be tapped to bring the panel back.
        SceneObject* handle = ui.rect("SidePanelHandle", side, {0, 1}, {0, 1}, {-34, -34}, {56, 96});
        ui.image(handle, Color::bytes(255, 248, 252), "card");
        SceneObject* arrow = ui.rect("SideArrow", handle, {0, 0}, {1, 1}, {}, {-10, -30});
        ui.image(arrow, Color::bytes(255, 255, 255))->setSprite(ui.art("arrow"));
        arrow->get<platform::UiImage>()->setRaycastTarget(false);
        ui.button(handle)->onClick.addListener(o, [arrow](SceneObject* self) {
            if (auto* s = self->get<game::PanelSideOpener>()) s->ToggleSidePanel();
            arrow->setRotation(arrow->rotation() == 0 ? 180.0f : 0.0f);
        });
    }
    if (palette) {
        auto* a = palette->add<platform::Animator>();
        // The sense is the reverse of the side panel's: true means folded away, so the clip for
        // true runs from open to closed. Swapping the two clips would make the palette slide out
        // when asked to close.
        a->addBool("ClosePalette", true);
        a->setClip("ClosePalette", true, slideX(kPaletteOpenX, kPaletteClosedX));
        a->setClip("ClosePalette", false, slideX(kPaletteClosedX, kPaletteOpenX));
        auto* r = palette->get<platform::RectTransform>();
        // Puts the palette where its starting state says it is, without a slide, and leaves its
        // height alone.
        r->setAnchoredPosition({kPaletteClosedX, r->anchoredPosition().y});
        SceneObject* button = ui.rect("PaletteBTN", parts.canvas, {0, 1}, {0, 1}, {86, -240}, {124, 124});
        ui.image(button, Color::bytes(255, 255, 255))->setSprite(ui.art("palette"));
        ui.button(button)->onClick.addListener(o, [](SceneObject* self) {
            if (auto* s = self->get<game::PanelSideOpener>()) s->OpenCloseColourPalette();
        });
    }
    // Made before the settings are raised below, so the settings overlay ends above the
    // full-screen view too.
    buildFullScreenView(scene, assets, parts);
    // Overlays draw over everything else.
    if (SceneObject* settings = scene.findIncludingInactive("Settings")) settings->setAsLastSibling();
}

// The bar that appears while an item is carried: dropped on it, the item comes off.
void buildDeleteBar(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* dock = scene.findIncludingInactive("SideDock");
    // The bar spans the dock less 180 units at either side. Being inside the dock keeps it clear
    // of the wardrobe in landscape; without a dock it spans the canvas.
    SceneObject* bar =
        ui.rect("deletebtn", dock ? dock : parts.canvas, {0, 0.34f}, {1, 0.34f}, {0, 90}, {-360, 150});
    SceneObject* watch = ui.rect("DeleteBtnDrag", bar, {0, 0}, {1, 1});
    ui.image(watch, Color::bytes(213, 56, 79, 255), "card");
    watch->add<game::Btn_DeleteDrag>();
    ui.label(ui.rect("Symbol", watch, {0, 0}, {1, 1}), "\u2716", 64, Color::bytes(255, 255, 255))
        ->setRaycastTarget(false);
    // Hides the outer bar, and with it the red area that carries the Btn_DeleteDrag component. The
    // area itself stays active inside, so showing the bar is enough to bring both back.
    bar->setActive(false);
    buildCopySparkle(scene, assets);
    SceneObject* bin = scene.create("Sound_Bin");
    auto* sound = bin->add<platform::AudioSource>();
    sound->clip = platform::AudioClip::tone("Bin", 330, 0.18f, 0.4f, 22050);
    sound->output = "SFX";
    sound->playOnAwake = false;
}

void buildColourBubble(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    SceneObject* bubble = ui.rect("ClothingColourBubble", parts.canvas, {0, 0.34f}, {0, 0.34f},
                                  {20 + kBubbleWidth / 2, 150}, {kBubbleWidth, kBubbleHeight});
    auto* animator = bubble->add<platform::Animator>();
    animator->setClip("isOpen", true, scaleClip(0.6f, 1));
    animator->setClip("isOpen", false, scaleClip(1, 1));
    bubble->add<game::HideItems>();
    auto* under = bubble->add<game::UnderBubbles>();
    under->Panel = bubble;
    under->ScriptHolder = parts.scriptHolder;
    // A pose item tapped again while worn: its card holds the way off alone, where every colour
    // card has it.
    under->TakeOffOnly =
        buildCard(ui, bubble, "TakeOffOnly", {0, 1}, {(kTakeOffWidth + 2 * kBubblePad) / 2, 0},
                  {kTakeOffWidth + 2 * kBubblePad, 0});
    buildTakeOff(ui, under->TakeOffOnly, bubble, texts);
    // Each kind's eight colours stand well apart from the own colours of its garments (the
    // catalogue's tints), so no choice repeats what choice 0 already shows.
    const auto c = [](int r, int g, int b) { return Color::bytes(r, g, b); };
    const Color own = c(255, 255, 255);
    buildChoices(ui, bubble, "AllShirtColourParent",
                 {own, c(226, 70, 80), c(246, 150, 80), c(248, 226, 110), c(90, 170, 100), c(120, 180, 240),
                  c(60, 76, 140), c(150, 80, 160), c(84, 84, 96)},
                 texts);
    buildChoices(ui, bubble, "AllJacketColourParent",
                 {own, c(200, 150, 90), c(180, 70, 60), c(60, 110, 70), c(50, 60, 110), c(50, 50, 56),
                  c(240, 150, 180), c(130, 180, 230), c(220, 180, 60)},
                 texts);
    buildChoices(ui, bubble, "AllDressColourParent",
                 {own, c(236, 110, 140), c(246, 140, 110), c(190, 220, 100), c(140, 214, 180),
                  c(60, 160, 160), c(80, 100, 200), c(200, 170, 240), c(70, 64, 80)},
                 texts);
    buildChoices(ui, bubble, "AllBottomColourParent",
                 {own, c(50, 50, 56), c(80, 110, 170), c(180, 160, 110), c(240, 240, 236), c(210, 60, 70),
                  c(250, 150, 110), c(80, 150, 90), c(130, 90, 170)},
                 texts);
}

}  // namespace content
