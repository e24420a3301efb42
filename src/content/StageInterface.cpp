#include "content/StageInterface.hpp"

#include <memory>

#include "content/UiBuilder.hpp"
#include "editing/Btn_DeleteDrag.hpp"
#include "editing/CopySparkle.hpp"
#include "menus/HideItems.hpp"
#include "menus/UIPointerHandle.hpp"
#include "menus/UnderBubbles.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SvgLoader.hpp"
#include "platform/system/Prefs.hpp"
#include "stage/ActiveItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

const Color kInk = Color::bytes(150, 84, 128);
constexpr float kRoundButton = 124;

struct EditButton {
    const char* field;
    const char* symbol;
};

// Symbols every installed font has; the buttons are named after the registry's fields.
const EditButton kEditButtons[] = {
    {"ButtonUndo", "\u21b6"},       {"ButtonRedo", "\u21b7"},   {"ButtonFlip", "\u21c6"},
    {"ButtonbringtoTop", "\u2191"}, {"ButtonMagnet", "\u2229"}, {"ButtonDelete", "\u2716"},
};

SceneObject* roundButton(UiBuilder& ui, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 at,
                         const char* symbol) {
    SceneObject* o = ui.box(name, parent, anchor, at, {kRoundButton, kRoundButton});
    ui.image(o, Color::bytes(255, 255, 255), "round_button");
    ui.label(ui.rect("Symbol", o, {0, 0}, {1, 1}), symbol, 60, kInk)->setBold(true);
    ui.button(o);
    return o;
}

// Whole swatches in a row; choice 0 is the garment's own colours, the others are its colour maps.
void buildChoices(UiBuilder& ui, SceneObject* bubble, const std::string& name,
                  const std::vector<Color>& colours) {
    SceneObject* group = ui.rect(name, bubble, {0, 0}, {1, 1});
    group->add<platform::UiGroup>();
    group->add<game::UIPointerHandle>();
    ui.image(group, Color::bytes(255, 255, 255), "card");
    SceneObject* row = ui.rect("Choices", group, {0, 0}, {1, 1}, {}, {-30, -30});
    auto* layout = row->add<platform::HorizontalLayout>();
    layout->setSpacing(10);
    layout->setChildAlignment(platform::TextAlignment::MiddleCenter);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SceneObject* swatch =
            ui.rect(name + "Choice" + std::to_string(i), row, {0, 0.5f}, {0, 0.5f}, {}, {84, 84});
        ui.image(swatch, colours[i], "swatch");
        ui.button(swatch);
    }
}

std::shared_ptr<platform::AnimationClip> scaleClip(float from, float to) {
    auto clip = std::make_shared<platform::AnimationClip>();
    clip->track("", platform::AnimatedProperty::ScaleX, {{0, from}, {0.15f, to}});
    clip->track("", platform::AnimatedProperty::ScaleY, {{0, from}, {0.15f, to}});
    return clip;
}

}  // namespace

void buildEditButtons(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* column =
        ui.rect("EditButtons", parts.canvas, {1, 1}, {1, 1}, {-86, -150}, {150, 900}, {0.5f, 1});
    float y = -70;
    for (const EditButton& e : kEditButtons) {
        roundButton(ui, e.field, column, {0.5f, 1}, {0, y}, e.symbol);
        y -= kRoundButton + 22;
    }
}

void buildSettings(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* holder = ui.rect("Settings", parts.canvas, {0, 0}, {1, 1});
    holder->setAsFirstSibling();  // below the wardrobe panel in drawing, above the stage
    holder->add<game::HideItems>();
    SceneObject* overlay = ui.rect("SettingsOverlay", holder, {0.5f, 0.62f}, {0.5f, 0.62f}, {}, {760, 420});
    ui.image(overlay, Color::bytes(255, 250, 253), "card");
    ui.label(ui.rect("SettingsTitle", overlay, {0, 1}, {1, 1}, {0, -60}, {-60, 90}), "Settings", 56, kInk);
    ui.label(ui.rect("MagnetLabel", overlay, {0, 0.5f}, {0, 0.5f}, {190, -30}, {300, 80}), "Magnet", 44,
             kInk);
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
    SceneObject* clear = roundButton(ui, "ClearBTN", parts.canvas, {0, 1}, {236, -90}, "\u21ba");
    clear->get<platform::Button>()->onClick.addListener(parts.scriptHolder, [](SceneObject* holderObject) {
        if (auto* registry = game::registryOf(holderObject)) registry->ResetGame();
    });
    SceneObject* gear = roundButton(ui, "SettingsBTN", parts.canvas, {0, 1}, {86, -90}, "\u2699");
    gear->get<platform::Button>()->onClick.addListener(holder, [](SceneObject* h) {
        if (auto* hideItems = h->get<game::HideItems>()) hideItems->TurnAllChildrenOn();
    });
}

// The sparkle over a new accessory copy: its own picture over everything on her, and a bright chime.
static void buildCopySparkle(platform::Scene& scene, const Assets& assets) {
    SceneObject* o = scene.create("NewCopySparkle");
    auto* r = o->add<platform::SpriteRenderer>();
    if (auto placed = assets.artCache().bodyGrid(assets.art("sparkle"), 100.0f)) r->setSprite(placed->sprite);
    r->setSortingLayer("OverHair");
    r->setSortingOrder(10000);
    auto* sound = o->add<platform::AudioSource>();
    sound->clip = platform::AudioClip::tone("Sparkle", 1320, 0.15f, 0.35f, 22050);
    sound->output = "SFX";
    sound->playOnAwake = false;
    o->add<game::CopySparkle>();
    o->setActive(false);
}

// The bar that appears while an item is carried: dropped on it, the item comes off.
void buildDeleteBar(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* bar = ui.rect("deletebtn", parts.canvas, {0, 0.34f}, {1, 0.34f}, {0, 90}, {-360, 150});
    SceneObject* watch = ui.rect("DeleteBtnDrag", bar, {0, 0}, {1, 1});
    ui.image(watch, Color::bytes(213, 56, 79, 255), "card");
    watch->add<game::Btn_DeleteDrag>();
    ui.label(ui.rect("Symbol", watch, {0, 0}, {1, 1}), "\u2716", 64, Color::bytes(255, 255, 255))
        ->setRaycastTarget(false);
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
    SceneObject* bubble =
        ui.rect("ClothingColourBubble", parts.canvas, {0, 0.34f}, {0, 0.34f}, {290, 110}, {540, 130});
    auto* animator = bubble->add<platform::Animator>();
    animator->setClip("isOpen", true, scaleClip(0.6f, 1));
    animator->setClip("isOpen", false, scaleClip(1, 1));
    bubble->add<game::HideItems>();
    auto* under = bubble->add<game::UnderBubbles>();
    under->Panel = bubble;
    under->ScriptHolder = parts.scriptHolder;
    const std::vector<Color> tops = {Color::bytes(255, 255, 255), Color::bytes(240, 140, 170),
                                     Color::bytes(120, 196, 170), Color::bytes(250, 214, 110),
                                     Color::bytes(120, 160, 224)};
    const std::vector<Color> jackets = {Color::bytes(255, 255, 255), Color::bytes(196, 170, 236),
                                        Color::bytes(236, 130, 140), Color::bytes(110, 150, 120),
                                        Color::bytes(90, 100, 150)};
    buildChoices(ui, bubble, "AllShirtColourParent", tops);
    buildChoices(ui, bubble, "AllJacketColourParent", jackets);
    buildChoices(ui, bubble, "AllDressColourParent", tops);
    buildChoices(ui, bubble, "AllBottomColourParent", jackets);
}

}  // namespace content
