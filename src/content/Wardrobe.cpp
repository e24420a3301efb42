#include "content/Wardrobe.hpp"

#include <filesystem>

#include "content/Palette.hpp"
#include "content/UiBuilder.hpp"
#include "editing/DragandDrop.hpp"
#include "menus/HideItems.hpp"
#include "platform/GradientMap.hpp"
#include "platform/Scene.hpp"
#include "platform/SpriteMask.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/SvgLoader.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

constexpr float kArtPixelsPerUnit = 100.0f;
constexpr float kTabWidth = 92, kTabHeight = 104, kItemSize = 190, kItemSpacing = 14;
const Color kPage = Color::bytes(255, 248, 252);
const Color kCard = Color::bytes(255, 255, 255);
const Color kTab = Color::bytes(252, 226, 238);

// Garments drawn in greys show their own colour as choice 0: the greys stay for the colour maps.
platform::Sprite itemSprite(const platform::PlacedSprite& placed, const WardrobeItem& item) {
    platform::Sprite sprite = placed.sprite;
    if (item.tint && sprite.image) {
        sprite.greys = sprite.image;
        sprite.image = std::make_shared<platform::Image>(platform::applyGradientMap(*sprite.image, *garmentMap(*item.tint)));
    }
    return sprite;
}

// A mask child below a template, placed where its art was drawn (relative to the item).
void addMask(platform::Scene& scene, const Assets& assets, SceneObject* item, const std::string& name,
             const std::string& art, const std::string& layer) {
    SceneObject* o = scene.create(name, item);
    if (auto placed = platform::loadBodyGridSvg(assets.art(art), kArtPixelsPerUnit)) {
        o->setPosition(placed->placement);
        auto* mask = o->add<platform::SpriteMask>();
        mask->setSprite(placed->sprite);
        mask->setLayerRange(layer, layer);
    }
}

SceneObject* buildTemplate(platform::Scene& scene, const Assets& assets, const WardrobeCategory& category,
                           const WardrobeItem& item, SceneObject* holder, platform::Sprite* icon) {
    SceneObject* t = scene.create(item.name, holder);
    auto* r = t->add<platform::SpriteRenderer>();
    r->setSortingLayer(category.layer);
    if (auto placed = platform::loadBodyGridSvg(assets.art(item.art), kArtPixelsPerUnit)) {
        t->setPosition(placed->placement);
        *icon = itemSprite(*placed, item);
        r->setSprite(*icon);
    }
    t->add<game::DragandDrop>();
    if (item.longSleeves) {
        // The first two objects below a long-sleeved garment are its forearm masks.
        addMask(scene, assets, t, item.name + "LeftForearm", "masks/forearm_left", category.layer);
        addMask(scene, assets, t, item.name + "RightForearm", "masks/forearm_right", category.layer);
    }
    if (item.replacesLegs) addMask(scene, assets, t, item.name + "LegsMask", "masks/legs", "Body");
    t->setActive(false);  // templates wait under their holder; the buttons switch their copies on
    return t;
}

void wireButton(game::BTN_Instantiate& b, const WardrobeItem& item, SceneObject* templ, SceneObject* holder,
                const StageParts& parts, platform::Scene& scene) {
    b.attachedClothingItem = templ;
    b.ScriptHolder = parts.scriptHolder;
    b.CategoryParent = holder;
    b.Longsleeves = item.longSleeves;
    b.HideBaseLegs = item.replacesLegs;
    b.Flippable = item.flippable;
    b.ThisisBagOrPetDontSnap = item.noSnap;
    b.MaxTimesToInstantiate = item.accessoryLimit;
    if (!item.colour.empty()) {
        b.ThishasExtraColours = true;
        b.ExtraShirtColour = item.colour == "shirt";
        b.ExtraJacketColour = item.colour == "jacket";
        b.ExtraDressColour = item.colour == "dress";
        b.ExtraBottomColour = item.colour == "bottom";
        const std::string kind = item.colour == "shirt" ? "Shirt" : item.colour == "jacket" ? "Jacket"
                                 : item.colour == "dress" ? "Dress" : "Bottom";
        b.attachedColourChoices = scene.findIncludingInactive("All" + kind + "ColourParent");
    }
}

SceneObject* buildItemButton(UiBuilder& ui, SceneObject* page, const WardrobeItem& item, const platform::Sprite& icon) {
    SceneObject* o = ui.rect(item.name + "BTN", page, {0, 0.5f}, {0, 0.5f}, {}, {kItemSize, kItemSize});
    ui.image(o, kCard, "card");
    ui.picture(ui.rect("Icon", o, {0, 0}, {1, 1}, {}, {-36, -36}), icon);
    auto* button = ui.button(o);
    const bool accessory = item.accessoryLimit > 0;
    button->onClick.addListener(o, [accessory](SceneObject* self) {
        auto* b = self->get<game::BTN_Instantiate>();
        if (!b) return;
        if (accessory) b->TurnACCon();
        else b->TurnItemOn();
    });
    return o;
}

// Object names leave out the spaces of the tab's label: "Pet wear" gives "PetwearTab".
std::string tabKey(const WardrobeCategory& category) {
    std::string key = category.tab;
    std::erase(key, ' ');
    return key;
}

SceneObject* buildPage(UiBuilder& ui, SceneObject* pages, const WardrobeCategory& category) {
    SceneObject* page = ui.rect(tabKey(category) + "Page", pages, {0, 0}, {1, 1});
    auto* layout = page->add<platform::HorizontalLayout>();
    layout->setSpacing(kItemSpacing);
    layout->setChildAlignment(platform::TextAlignment::MiddleCenter);
    return page;
}

void buildTab(UiBuilder& ui, SceneObject* tabs, SceneObject* pages, SceneObject* page,
              const WardrobeCategory& category, const platform::Sprite& icon) {
    SceneObject* tab = ui.rect(tabKey(category) + "Tab", tabs, {0, 0.5f}, {0, 0.5f}, {}, {kTabWidth, kTabHeight});
    ui.image(tab, kTab, "card");
    ui.picture(ui.rect("Icon", tab, {0, 0}, {1, 1}, {}, {-22, -22}), icon);
    // Showing one page hides the others: the pages' HideItems keeps only its chosen child on.
    ui.button(tab)->onClick.addListener(pages, [page](SceneObject* holder) {
        if (auto* hide = holder->get<game::HideItems>()) {
            hide->ObjectToShow = page;
            hide->TurnAllChildrenOff();
        }
    });
}

}  // namespace

void buildWardrobe(platform::Scene& scene, const Assets& assets, const std::vector<WardrobeCategory>& catalogue,
                   const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* panel = ui.rect("WardrobePanel", parts.canvas, {0, 0}, {1, 0.34f});
    ui.image(panel, kPage);
    SceneObject* tabs = ui.rect("WardrobeTabs", panel, {0, 1}, {1, 1}, {0, -18}, {-20, kTabHeight}, {0.5f, 1});
    auto* tabLayout = tabs->add<platform::HorizontalLayout>();
    tabLayout->setSpacing(4);
    tabLayout->setChildAlignment(platform::TextAlignment::MiddleCenter);
    SceneObject* pages = ui.rect("WardrobePages", panel, {0, 0}, {1, 1}, {0, -65}, {-20, -130});
    auto* hide = pages->add<game::HideItems>();
    for (const WardrobeCategory& category : catalogue) {
        SceneObject* holder = scene.findIncludingInactive(category.holder);
        if (!holder) holder = scene.create(category.holder, parts.girl);
        SceneObject* page = buildPage(ui, pages, category);
        if (!hide->ObjectToShow) hide->ObjectToShow = page;
        platform::Sprite first;
        for (const WardrobeItem& item : category.items) {
            platform::Sprite icon;
            SceneObject* templ = buildTemplate(scene, assets, category, item, holder, &icon);
            if (!first.image) first = icon;
            SceneObject* button = buildItemButton(ui, page, item, icon);
            wireButton(*button->add<game::BTN_Instantiate>(), item, templ, holder, parts, scene);
        }
        buildTab(ui, tabs, pages, page, category, first);
    }
    // Companions are wired once every button exists.
    for (const WardrobeCategory& category : catalogue)
        for (const WardrobeItem& item : category.items)
            if (!item.companion.empty())
                if (auto* b = scene.findIncludingInactive(item.name + "BTN")->get<game::BTN_Instantiate>())
                    b->attachedButtonToTurnOn = scene.findIncludingInactive(item.companion + "BTN");
}

}  // namespace content
