/*
 * Gives the stage its colour controls: the tabbed side panel is built from nothing, while the
 * clothing swatches already standing in the scene are found by name and given their behaviour.
 * Each swatch carries its own component with a number and, except for a garment's own colours, a
 * gradient map; its click listener fetches that component from the tapped object and keeps no
 * builder state. The parts share the ActiveItems registry on the script holder, which must be
 * there already because it is used unchecked. Pose arms and clothing rows must exist by then too,
 * since whatever is not found is silently skipped.
 */
#include "content/ColourPalette.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "colour/ChangeEyeColourScript.hpp"
#include "colour/ChangeGradientMap.hpp"
#include "colour/ChangeShirtColourScript.hpp"
#include "colour/ChangeSkinColour.hpp"
#include "colour/Tab_ColourPalette.hpp"
#include "content/Palette.hpp"
#include "content/UiBuilder.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

using Map = ColourMap;

// The panel stands below the settings gear and the palette button, clear of the colour bubble
// above the wardrobe.
constexpr float kPanelLeft = 20, kPanelTop = 320, kPanelWidth = 336, kCardHeight = 530;
// The pitch is smaller than the width, so neighbouring headers overlap by 16. Four of them end at
// 3 * 80 + 96 = 336, exactly the panel's width; change one of these numbers and the others must
// follow.
constexpr float kHeaderWidth = 96, kHeaderHeight = 80, kHeaderPitch = 80, kHeaderOverlap = 10;
// The fourth row ends 30 + 3 * 104 + 88 = 430 below the card's top, inside the card's 530.
constexpr float kSwatch = 88, kSwatchPitch = 104;  // four rows of three hold the hair colours

// A map is read as a strip indexed by grey: column `level` of row 0 holds the colour that this
// grey turns into. Alpha is dropped, and the map must be wider than `level`.
Color at(const Map& map, int level) {
    const platform::Image::Rgba p = map->pixel(level, 0);
    return Color::bytes(p.r, p.g, p.b);
}

// Swatches three to a row, numbered from `first` in child order.
template <class Wire>
void swatchGrid(UiBuilder& ui, SceneObject* content, const std::string& prefix, const std::vector<Map>& maps,
                int level, int first, Wire wire) {
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // Column centres lie at 0.2, 0.5 and 0.8 of the panel's width, so about 67, 168 and 269.
        const float x = (0.2f + 0.3f * static_cast<float>(i % 3)) * kPanelWidth;
        // Measured down from the top left corner, hence negative. Index 4 is row 1, column 1: y =
        // -30 - 44 - 104 = -178.
        const float y = -30 - kSwatch / 2 - static_cast<float>(i / 3) * kSwatchPitch;
        // The same number goes into the object's name and to `wire`, so with `first` = 1 the
        // object HairColour1 also carries colour number 1.
        const int number = first + static_cast<int>(i);
        SceneObject* o = ui.box(prefix + std::to_string(number), content, {0, 1}, {x, y}, {kSwatch, kSwatch});
        // The swatch previews its choice: it is filled with the colour its own map gives to the
        // grey `level`.
        ui.image(o, at(maps[i], level), "swatch");
        ui.button(o);
        // Called last, because the wiring fetches the Button that was added just above.
        wire(o, maps[i], number);
    }
}

// The deselected picture is the card in the panel's soft pink, so only the tab in front looks lit.
platform::Sprite tinted(const platform::Sprite& card, Color tint) {
    platform::Sprite out = card;
    if (!card.image) return out;
    // The pixels are copied first, as the sprite's image is shared: tinting it in place would
    // colour the selected card as well.
    auto image = std::make_shared<platform::Image>(*card.image);
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            platform::Image::Rgba p = image->pixel(x, y);
            // The tint is a factor per channel, so white takes the tint's colour and black stays
            // black. Alpha is left alone, which keeps the card's outline.
            p.r = static_cast<uint8_t>(p.r * tint.r);
            p.g = static_cast<uint8_t>(p.g * tint.g);
            p.b = static_cast<uint8_t>(p.b * tint.b);
            image->setPixel(x, y, p);
        }
    out.image = image;
    return out;
}

// Lives just long enough to build the panel. The wiring lambdas capture `this`, which works
// because swatchGrid calls them at once; a click listener outlives the builder and must not do the
// same.
class PaletteBuilder {
   public:
    PaletteBuilder(platform::Scene& scene, const Assets& assets, const StageParts& parts)
        : ui_(scene, assets), parts_(parts) {
        // If the card picture cannot be loaded, both sprites stay empty and the panel is still
        // built with all its tabs and swatches.
        if (auto card = assets.artCache().sized(assets.folder() / "art" / "ui" / "card.svg", 200, 200)) {
            selected_ = *card;
            deselected_ = tinted(*card, Color::bytes(236, 206, 222));
        }
    }

    void build() {
        SceneObject* panel =
            ui_.rect("ColourPalette", parts_.canvas, {0, 1}, {0, 1}, {kPanelLeft, -kPanelTop},
                     {kPanelWidth, kHeaderHeight + kCardHeight}, {0, 1});
        panel->setAsFirstSibling();  // the settings overlay, when open, covers the palette
        // Back to front as the hair tab leaves them: dye, skin, eyes, hair.
        SceneObject* dye = tab(panel, "HairDyeCol", "Dye", 3, "PaletteDye");
        SceneObject* skin = tab(panel, "SkinCol", "Skin", 0, "PaletteSkin");
        SceneObject* eyes = tab(panel, "EyeCol", "Eyes", 1, "PaletteEyes");
        SceneObject* hair = tab(panel, "HairCol", "Hair", 2, "PaletteHair");
        // Each control needs to know all four tabs, so this has to wait until the last of them
        // exists.
        for (SceneObject* t : {dye, skin, eyes, hair}) {
            auto* control = t->get<game::Tab_ColourPalette>();
            control->SkinCol = skin;
            control->EyeCol = eyes;
            control->HairCol = hair;
            control->HairDyeCol = dye;
        }
        // tab() gives every header the deselected picture. Hair was created last and so stands in
        // front, which makes it the one to show as selected.
        hair->get<platform::UiImage>()->setSprite(selected_);
        fillHair(content(hair, "Palette_HairColourBtns"));
        fillEyes(content(eyes, "EyeColourContent"));
        fillSkin(content(skin, "SkinColourContent"));
        // Stays empty here, but buildDyeSwitch finds it by this name and hangs its switch on the
        // parent, the dye card.
        content(dye, "HairColourDyeContent");  // the second colour's buttons are copied in here
    }

   private:
    // A tab is its header; its card hangs below the header, in the same place for every tab.
    SceneObject* tab(SceneObject* panel, const std::string& name, const std::string& title, int column,
                     const std::string& slot) {
        const float x = static_cast<float>(column) * kHeaderPitch;
        SceneObject* t = ui_.rect(name, panel, {0, 1}, {0, 1}, {x, 0}, {kHeaderWidth, kHeaderHeight}, {0, 1});
        ui_.image(t, Color::bytes(255, 255, 255))->setSprite(deselected_);
        // The title sits 5 higher than the header's middle, since the card covers the header's
        // lowest 10 units.
        giveSlot(ui_.label(ui_.rect("Title", t, {0, 0}, {1, 1}, {0, kHeaderOverlap / 2}), title, 26, kInk),
                 slot)
            ->setBold(true);
        // The card is a child of its header, so -x cancels the header's own shift: in column 3 the
        // header stands at 240 and the card at -240, back at the panel's left edge. Vertically it
        // starts at -70, covering the seam.
        SceneObject* card = ui_.rect(name + "Card", t, {0, 1}, {0, 1}, {-x, -kHeaderHeight + kHeaderOverlap},
                                     {kPanelWidth, kCardHeight}, {0, 1});
        ui_.image(card, Color::bytes(255, 255, 255))->setSprite(selected_);
        t->add<game::Tab_ColourPalette>();
        auto* control = t->get<game::Tab_ColourPalette>();
        control->selectedSprite = selected_;
        control->deselectedSprite = deselected_;
        ui_.button(t)->onClick.addListener(t, [](SceneObject* self) {
            if (auto* c = self->get<game::Tab_ColourPalette>()) c->BringTabToTop();
        });
        return t;
    }

    // Fills the tab's card, which it takes to be the tab's last child. Anything added to a tab
    // after its card would receive the swatches instead.
    SceneObject* content(SceneObject* tab, const std::string& name) {
        return ui_.rect(name, tab->child(tab->childCount() - 1), {0, 0}, {1, 1});
    }

    // Hair numbers start at 1, unlike eyes and skin. These components get a map but no material
    // here, where the eye and skin swatches are handed the shared one.
    void fillHair(SceneObject* palette) {
        swatchGrid(ui_, palette, "HairColour", hairColours(), 0xc8, 1,
                   [this](SceneObject* o, Map map, int number) {
                       auto* c = o->add<game::ChangeGradientMap>();
                       c->ScriptHolder = parts_.scriptHolder;
                       c->m_MainTexture = std::move(map);
                       c->ColourNumber = number;
                       o->get<platform::Button>()->onClick.addListener(o, [](SceneObject* self) {
                           self->get<game::ChangeGradientMap>()->AssignMaterialToTheThreeObjects();
                       });
                   });
    }

    // Previews use the darker grey 0xa0, where hair and skin use 0xc8.
    void fillEyes(SceneObject* palette) {
        auto* registry = parts_.scriptHolder->get<game::ActiveItems>();
        swatchGrid(ui_, palette, "EyeColour", eyeColours(), 0xa0, 0,
                   [&](SceneObject* o, Map map, int number) {
                       auto* c = o->add<game::ChangeEyeColourScript>();
                       c->ScriptHolder = parts_.scriptHolder;
                       c->Default = c->materialtobeassigned = parts_.eyes;
                       c->m_MainTexture = std::move(map);
                       c->ColourNumber = number;
                       o->get<platform::Button>()->onClick.addListener(o, [](SceneObject* self) {
                           self->get<game::ChangeEyeColourScript>()->ChangeEyeColour();
                       });
                       // Added in swatch order, so the list follows the colour numbers.
                       registry->eyesColourBTNList.push_back(o);
                   });
    }

    void fillSkin(SceneObject* palette) {
        swatchGrid(
            ui_, palette, "SkinColour", skinColours(), 0xc8, 0, [this](SceneObject* o, Map map, int number) {
                auto* c = o->add<game::ChangeSkinColour>();
                c->ScriptHolder = parts_.scriptHolder;
                c->materialtobeassigned = parts_.skin;
                c->m_MainTexture = std::move(map);
                c->ColourNumber = number;
                o->get<platform::Button>()->onClick.addListener(
                    o, [](SceneObject* self) { self->get<game::ChangeSkinColour>()->ChangeToSkinColour(); });
            });
    }

    UiBuilder ui_;
    const StageParts& parts_;
    platform::Sprite selected_, deselected_;
};

// The girl's skin: body, head, the base arms and every pose arm beside them.
void listSkin(platform::Scene& scene, game::ActiveItems& registry) {
    for (const char* name : {"BaseBody", "Head"})
        if (SceneObject* o = scene.findIncludingInactive(name)) registry.DragSkinsToColourHere.push_back(o);
    // Direct children that draw a sprite themselves count as arms; a child without a renderer has
    // nothing to recolour and is left out.
    for (const char* side : {"ArmLeftParent", "ArmRightParent"})
        if (SceneObject* arms = scene.findIncludingInactive(side))
            for (SceneObject* arm : arms->children())
                if (arm->get<platform::SpriteRenderer>()) registry.DragSkinsToColourHere.push_back(arm);
}

// The name builds both the group's and the material's name; exactly one flag is set in each row of
// the table below.
struct ClothingKind {
    const char* name;
    bool top, jacket, dress, bottom;
};

const ClothingKind kClothingKinds[] = {{"Shirt", true, false, false, false},
                                       {"Jacket", false, true, false, false},
                                       {"Dress", false, false, true, false},
                                       {"Bottom", false, false, false, true}};

// Picks the registry field that holds this kind's row, as a pointer to member, so that one loop
// can fill four different fields. Bottom is what remains when no other flag is set.
SceneObject* game::ActiveItems::*clothingParent(const ClothingKind& kind) {
    if (kind.top) return &game::ActiveItems::AllShirtColourParent;
    if (kind.jacket) return &game::ActiveItems::AllJacketColourParent;
    if (kind.dress) return &game::ActiveItems::AllDressColourParent;
    return &game::ActiveItems::AllBottomColourParent;
}

// Choice 0 is the garment's own colours (the plain material); the others map the garment's greys
// through their swatch's colour on the kind's shared recolourable material.
void wireClothingChoices(platform::Scene& scene, const StageParts& parts, game::ActiveItems& registry) {
    for (const ClothingKind& kind : kClothingKinds) {
        SceneObject* group = scene.findIncludingInactive(std::string("All") + kind.name + "ColourParent");
        SceneObject* row = group ? group->findChild("Choices") : nullptr;
        if (!row) continue;
        // The swatches stand in a row inside the group: the registry looks for them there.
        registry.*clothingParent(kind) = row;
        // Created once per kind, outside the swatch loop, so all choices of a row act on the same
        // material.
        auto material = platform::Material::create(std::string(kind.name) + "ColourMaterial",
                                                   platform::ShaderKind::GradientMap);
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            SceneObject* o = row->child(i);
            auto* c = o->add<game::ChangeShirtColourScript>();
            c->ScriptHolder = parts.scriptHolder;
            c->materialSpriteDefault = parts.plain;
            c->assignedmaterial = material;
            c->ColourNumber = static_cast<int>(i);
            // Choice 0 keeps an empty map. The others derive theirs from the colour their swatch
            // already shows, so the row must be coloured before this runs.
            if (i > 0) c->m_MainTexture = garmentMap(o->get<platform::UiImage>()->color());
            c->JacketColour = kind.jacket;
            c->DressColour = kind.dress;
            c->BottomColour = kind.bottom;
            // Shirts have a method of their own; the other three kinds share ChangeColour and are
            // told apart by the flags set above.
            const bool top = kind.top;
            o->get<platform::Button>()->onClick.addListener(o, [top](SceneObject* self) {
                auto* choice = self->get<game::ChangeShirtColourScript>();
                if (top)
                    choice->ChangeShirtColour();
                else
                    choice->ChangeColour();
            });
        }
    }
}

void buildClickSound(platform::Scene& scene) {
    // The sound is made once per scene: an object of this name, even an inactive one, is kept.
    if (scene.findIncludingInactive("BTNSound")) return;
    auto* sound = scene.create("BTNSound")->add<platform::AudioSource>();
    sound->clip = platform::AudioClip::tone("Click", 880, 0.06f, 0.3f, 22050);
    sound->output = "SFX";
    sound->playOnAwake = false;
}

}  // namespace

void buildColourChoices(platform::Scene& scene, const Assets& assets, const StageParts& parts) {
    auto* registry = parts.scriptHolder->get<game::ActiveItems>();
    PaletteBuilder(scene, assets, parts).build();
    listSkin(scene, *registry);
    wireClothingChoices(scene, parts, *registry);
    buildClickSound(scene);
}

}  // namespace content
