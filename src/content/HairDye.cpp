/*
 * Prepares the scene for a second hair colour and adds the switch that turns it on and off.
 * buildHairDye creates empty holders, two inactive masks and a gradient material, and hands the
 * material to the registry. buildDyeSwitch runs later, because it looks up the dye tab's content
 * by name and quietly does nothing without it. The switch keeps no state of its own: a tap acts on
 * the registry, then the knob is redrawn from what the registry says.
 */
#include "content/HairDye.hpp"

#include "colour/ChangeSecondHairColour.hpp"
#include "content/Palette.hpp"
#include "content/Texts.hpp"
#include "content/UiBuilder.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/SpriteMask.hpp"
#include "stage/ActiveItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;

constexpr float kArtPixelsPerUnit = 100.0f;

// The mask object is what the registry moves; its shape below it stays where it was drawn.
SceneObject* dyeMask(platform::Scene& scene, const Assets& assets, SceneObject* girl, const std::string& name,
                     const std::string& art, const std::string& layer) {
    SceneObject* mask = scene.create(name, girl);
    SceneObject* shape = scene.create(name + "Shape", mask);
    // If the art cannot be placed, the mask and its shape still exist but mask nothing, so lookups
    // by name keep working.
    if (auto placed = assets.artCache().bodyGrid(assets.art(art), kArtPixelsPerUnit)) {
        shape->setPosition(placed->placement);
        auto* m = shape->add<platform::SpriteMask>();
        m->setSprite(placed->sprite);
        // The range starts and ends at the same layer, so the mask acts on the dye copies and
        // leaves the hair beneath them whole.
        m->setLayerRange(layer, layer);
    }
    mask->setActive(false);
    return mask;
}

}  // namespace

void buildHairDye(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    SceneObject* girl = parts.girl;
    // Named as the registry's fields, which are wired by name.
    scene.create("HairCategoryDye", girl);
    scene.create("HairCategoryDyeBack", girl);
    dyeMask(scene, assets, girl, "SecondHairMask", "masks/hair_dye_front", "HairDye");
    dyeMask(scene, assets, girl, "SecondHairBackMask", "masks/hair_dye_back", "HairBACKDye");
    auto* registry = parts.scriptHolder ? parts.scriptHolder->get<game::ActiveItems>() : nullptr;
    // Holders and masks are already made at this point; without a registry just the material is
    // left out.
    if (!registry) return;
    auto dye = platform::Material::create("HairDyeMaterial", platform::ShaderKind::GradientMap);
    // Starts on the default hair map, so the material has a valid map before a dye is chosen.
    dye->setTexture(platform::kGradientMapTexture, defaultHairMap());
    registry->DyeMaterialToBeAssigned = std::move(dye);
}

void buildDyeSwitch(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    SceneObject* content = scene.findIncludingInactive("HairColourDyeContent");
    if (!content || !content->parent()) return;
    UiBuilder ui(scene, assets);
    const Texts texts(assets.folder() / "texts.json");
    // The swatches stand a little smaller here, so the switch fits below them.
    content->setLocalScale(platform::Vec3{0.82f, 0.82f, 1});
    // With the pivot at the top centre, shrinking frees room at the bottom: the card's 530 becomes
    // about 435, leaving some 95 for the switch's 80.
    if (auto* rect = content->get<platform::RectTransform>()) rect->setPivot({0.5f, 1});
    SceneObject* row = ui.rect("KeepDyeSwitch", content->parent(), {0, 0}, {1, 0}, {0, 52}, {-24, 80});
    ui.image(row, Color::bytes(255, 240, 247), "card");
    giveSlot(ui.label(ui.rect("KeepDyeLabel", row, {0, 0}, {1, 1}, {-40, 0}, {-100, 0}), texts["KeepDye"], 22,
                      kInk),
             "KeepDye")
        ->setRaycastTarget(false);
    SceneObject* knob = ui.rect("KeepDyeKnob", row, {1, 0.5f}, {1, 0.5f}, {-46, 0}, {64, 40});
    ui.image(knob, Color::bytes(236, 206, 222), "card")->setRaycastTarget(false);
    SceneObject* dot = ui.rect("KeepDyeDot", knob, {0, 0.5f}, {0, 0.5f}, {20, 0}, {34, 34});
    ui.image(dot, Color::bytes(255, 255, 255), "round_button")->setRaycastTarget(false);
    // The whole row is the button, which is why label, knob and dot let touches through to it.
    ui.button(row)->onClick.addListener(parts.scriptHolder, [knob, dot](SceneObject* holder) {
        auto* r = game::registryOf(holder);
        if (!r) return;
        if (r->SecondHairOn) {
            // Off, the dye leaves her hair: an undo or a saved look does not bring it back.
            r->TurnSecondColourOff();
            r->SecondSelectedColour = 0;
        } else {
            // With no dye chosen yet, the first dye swatch is the one kept.
            if (r->SecondSelectedColour <= 0)
                for (SceneObject* b : r->SecondHairColourBTNList)
                    if (auto* second = b ? b->get<game::ChangeSecondHairColour>() : nullptr) {
                        // Stops at the first button that carries the behaviour; empty entries and
                        // others are passed over.
                        r->SecondSelectedColour = second->ColourNumber;
                        break;
                    }
            r->GetSelectedHairColour();
        }
        // Read again after the calls, so the knob shows the registry's real state even if the dye
        // did not come on.
        const bool on = r->SecondHairOn;
        if (auto* image = knob->get<platform::UiImage>())
            image->setColor(on ? Color::bytes(214, 112, 160) : Color::bytes(236, 206, 222));
        // The knob is 64 wide, so 20 and 44 put the dot equally far from its left and right edge.
        if (auto* rect = dot->get<platform::RectTransform>())
            rect->setAnchoredPosition({on ? 44.0f : 20.0f, 0});
    });
}

}  // namespace content
