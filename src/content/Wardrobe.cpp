#include "content/Wardrobe.hpp"

#include <filesystem>

#include "content/Palette.hpp"
#include "content/UiBuilder.hpp"
#include "editing/AddToList.hpp"
#include "editing/AttachToHair.hpp"
#include "editing/DragandDrop.hpp"
#include "editing/sortingLayerTopScript.hpp"
#include "menus/HideItems.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/PointerArea.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/SvgLoader.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"

namespace content {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

constexpr float kArtPixelsPerUnit = 100.0f;
constexpr float kTabWidth = 104, kTabHeight = 96, kItemSize = 168, kItemSpacing = 14;
constexpr std::size_t kTabsPerRow = 9, kItemsPerRow = 5;
const Color kPage = Color::bytes(255, 248, 252);
const Color kCard = Color::bytes(255, 255, 255);
const Color kTab = Color::bytes(252, 226, 238);

// Garments drawn in greys show their own colour as choice 0: the greys stay for the colour maps.
platform::Sprite itemSprite(const platform::PlacedSprite& placed, const WardrobeItem& item) {
    platform::Sprite sprite = placed.sprite;
    if (item.tint && sprite.image) {
        sprite.greys = sprite.image;
        sprite.image = std::make_shared<platform::Image>(
            platform::applyGradientMap(*sprite.image, *garmentMap(*item.tint)));
    }
    return sprite;
}

// A mask child below a template, placed where its art was drawn (relative to the item).
void addMask(platform::Scene& scene, const Assets& assets, SceneObject* item, const std::string& name,
             const std::string& art, const std::string& layer) {
    SceneObject* o = scene.create(name, item);
    if (auto placed = assets.artCache().bodyGrid(assets.art(art), kArtPixelsPerUnit)) {
        o->setPosition(placed->placement);
        auto* mask = o->add<platform::SpriteMask>();
        mask->setSprite(placed->sprite);
        mask->setLayerRange(layer, layer);
    }
}

std::shared_ptr<platform::Material> materialFor(const WardrobeCategory& category, const StageParts& parts) {
    if (category.material == "hair") return parts.hair;
    if (category.material == "eyes") return parts.eyes;
    return nullptr;
}

SceneObject* buildPiece(platform::Scene& scene, const Assets& assets, const std::string& name,
                        const std::string& art, const std::string& layer, int order, SceneObject* holder,
                        const WardrobeItem& item, std::shared_ptr<platform::Material> material,
                        platform::Sprite* icon) {
    SceneObject* t = scene.create(name, holder);
    auto* r = t->add<platform::SpriteRenderer>();
    r->setSortingLayer(layer);
    r->setSortingOrder(order);
    r->setMaterial(std::move(material));
    if (auto placed = assets.artCache().bodyGrid(assets.art(art), kArtPixelsPerUnit)) {
        t->setPosition(placed->placement);
        *icon = itemSprite(*placed, item);
        r->setSprite(*icon);
    }
    t->setActive(false);  // templates wait under their holder; the buttons switch their copies on
    return t;
}

// The garment's own arm comes with it; the arm rules switch hers off while the garment is worn.
void addGarmentArm(platform::Scene& scene, const Assets& assets, SceneObject* t, const WardrobeItem& item,
                   const StageParts& parts) {
    platform::Sprite unused;
    SceneObject* arm = buildPiece(scene, assets, item.name + "Arm", item.arm->art, "Arms", 2, t,
                                  WardrobeItem{}, parts.skin, &unused);
    arm->setActive(true);
    if (!item.arm->part.empty())
        buildPiece(scene, assets, item.name + "ArmPart", item.arm->part, "Arms", 3, arm, WardrobeItem{},
                   nullptr, &unused)
            ->setActive(true);
}

SceneObject* buildTemplate(platform::Scene& scene, const Assets& assets, const WardrobeCategory& category,
                           const WardrobeItem& item, SceneObject* holder, const StageParts& parts,
                           platform::Sprite* icon) {
    const std::string& layer = item.layer.empty() ? category.layer : item.layer;
    SceneObject* t = buildPiece(scene, assets, item.name, item.art, layer, 0, holder, item,
                                materialFor(category, parts), icon);
    for (const ItemPart& part : item.parts) {
        platform::Sprite unused;
        SceneObject* p =
            buildPiece(scene, assets, item.name + "Part", part.art, part.layer.empty() ? layer : part.layer,
                       0, t, WardrobeItem{}, part.skin ? parts.skin : nullptr, &unused);
        p->setActive(true);
        if (part.top) p->add<game::sortingLayerTopScript>();
    }
    if (!item.icon.empty())
        if (auto placed = assets.artCache().bodyGrid(assets.art(item.icon), kArtPixelsPerUnit))
            *icon = placed->sprite;
    if (category.kind == "piece") {
        t->add<game::AddToList>();
        if (category.material == "hair") t->add<game::AttachToHair>();
    } else {
        t->add<game::DragandDrop>();
    }
    // The player presses a piece (to bring it to the front) or drags a garment by its picture.
    t->add<platform::PointerArea>();
    if (item.longSleeves) {
        // The first two objects below a long-sleeved garment are its forearm masks.
        addMask(scene, assets, t, item.name + "LeftForearm", "masks/forearm_left", category.layer);
        addMask(scene, assets, t, item.name + "RightForearm", "masks/forearm_right", category.layer);
    }
    if (item.replacesLegs) addMask(scene, assets, t, item.name + "LegsMask", "masks/legs", "Body");
    if (item.coverEyes) addMask(scene, assets, t, item.name + "EyesMask", "masks/eyes_cover", "Face");
    if (item.arm) addGarmentArm(scene, assets, t, item, parts);
    return t;
}

// Hair, eyes, eyebrows and mouths: one worn at a time, the press never takes it off.
void wirePieceButton(game::BTNHair& b, const WardrobeItem& item, SceneObject* templ, SceneObject* holder,
                     const StageParts& parts, platform::Scene& scene, const Assets& assets) {
    b.attachedClothingItem = templ;
    b.CategoryParent = holder;
    b.ScriptHolder = parts.scriptHolder;
    b.CoverEyes = item.coverEyes;
    b.AttachedIsBoyCutHair = item.length == "boycut";
    b.AttachedIsShortHair = item.length == "short";
    b.AttachedIsMediumHair = item.length == "medium";
    b.AttachedIsLongHair = item.length == "long";
    b.AttachedIsSuperLongHair = item.length == "superlong";
    if (!item.back.empty()) {
        platform::Sprite unused;
        // Eye whites sit under the face layer, above the head.
        b.attachedSecondItem =
            buildPiece(scene, assets, item.name + "Back", item.back, "Body", 10,
                       scene.findIncludingInactive("EyeBackCategory"), item, nullptr, &unused);
    }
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
    // The arm an item brings is drawn on the template; each worn copy shows its own copy of it.
    if (item.arm) {
        SceneObject* arm = templ->findChild(item.name + "Arm");
        (item.arm->side == "left" ? b.NewArmLeft : b.NewArmRight) = arm;
    }
    if (item.handsLeft || item.handsRight || item.noHandsLeft || item.noHandsRight) {
        // A pose item's arm is its first part in her skin colour, or the item itself.
        SceneObject* arm = templ;
        for (std::size_t i = 0; i < item.parts.size(); ++i)
            if (item.parts[i].skin) {
                arm = templ->child(i);
                break;
            }
        if (item.handsLeft || item.noHandsLeft) b.NewArmLeft = arm;
        if (item.handsRight || item.noHandsRight) b.NewArmRight = arm;
    }
    b.ThisHasCustomPoseAndHandsLeft = item.handsLeft;
    b.ThisHasCustomPoseAndHandsRight = item.handsRight;
    b.ThisHasCustomPoseButNoHandsLeft = item.noHandsLeft;
    b.ThisHasCustomPoseButNoHandsRight = item.noHandsRight;
    if (!item.colour.empty()) {
        b.ThishasExtraColours = true;
        b.ExtraShirtColour = item.colour == "shirt";
        b.ExtraJacketColour = item.colour == "jacket";
        b.ExtraDressColour = item.colour == "dress";
        b.ExtraBottomColour = item.colour == "bottom";
        const std::string kind = item.colour == "shirt"    ? "Shirt"
                                 : item.colour == "jacket" ? "Jacket"
                                 : item.colour == "dress"  ? "Dress"
                                                           : "Bottom";
        b.attachedColourChoices = scene.findIncludingInactive("All" + kind + "ColourParent");
    }
}

// Icons of hair and eyes show through the same shared material as the pieces, so they recolour too.
SceneObject* buildItemButton(UiBuilder& ui, SceneObject* page, const WardrobeItem& item,
                             const platform::Sprite& icon, bool piece,
                             std::shared_ptr<platform::Material> material) {
    SceneObject* o = ui.rect(item.name + "BTN", page, {0, 0.5f}, {0, 0.5f}, {}, {kItemSize, kItemSize});
    ui.image(o, kCard, "card");
    ui.picture(ui.rect("Icon", o, {0, 0}, {1, 1}, {}, {-36, -36}), icon, std::move(material));
    auto* button = ui.button(o);
    const bool accessory = item.accessoryLimit > 0;
    button->onClick.addListener(o, [accessory, piece](SceneObject* self) {
        if (piece) {
            if (auto* hair = self->get<game::BTNHair>()) hair->ClickedOnItem();
            return;
        }
        auto* b = self->get<game::BTN_Instantiate>();
        if (!b) return;
        if (accessory)
            b->TurnACCon();
        else
            b->TurnItemOn();
    });
    return o;
}

// Object names leave out the spaces of the tab's label: "Pet wear" gives "PetwearTab".
std::string tabKey(const WardrobeCategory& category) {
    std::string key = category.tab;
    std::erase(key, ' ');
    return key;
}

// A pose's own arm waits, switched off, in the holder of custom arms of its side.
SceneObject* poseArm(platform::Scene& scene, const Assets& assets, const std::string& name,
                     const std::string& art, const std::string& side, const StageParts& parts) {
    if (art.empty()) return nullptr;
    platform::Sprite unused;
    SceneObject* arm =
        buildPiece(scene, assets, name, art, "Arms", 0,
                   scene.findIncludingInactive(side == "left" ? "ArmLeftCategory" : "ArmRightCategory"),
                   WardrobeItem{}, parts.skin, &unused);
    return arm;
}

// The pose page's buttons are the page's own children, in pose order: the pose check reads them so.
void buildPosePage(UiBuilder& ui, platform::Scene& scene, const Assets& assets, SceneObject* page,
                   const WardrobeCategory& category, const StageParts& parts, platform::Sprite* first) {
    auto* layout = page->add<platform::HorizontalLayout>();
    layout->setSpacing(kItemSpacing);
    layout->setChildAlignment(platform::TextAlignment::MiddleCenter);
    for (const WardrobeItem& item : category.items) {
        platform::Sprite icon;
        if (auto placed = assets.artCache().bodyGrid(assets.art(item.art), kArtPixelsPerUnit))
            icon = placed->sprite;
        if (!first->image) *first = icon;
        SceneObject* o = ui.rect(item.name + "BTN", page, {0, 0.5f}, {0, 0.5f}, {}, {kItemSize, kItemSize});
        ui.image(o, kCard, "card");
        ui.picture(ui.rect("Icon", o, {0, 0}, {1, 1}, {}, {-36, -36}), icon, parts.skin);
        ui.button(o)->onClick.addListener(o, [](SceneObject* self) {
            if (auto* pose = self->get<game::BTNItemWHands>()) pose->ClickedOnItem();
        });
        auto* pose = o->add<game::BTNItemWHands>();
        pose->PoseNumber = item.pose;
        pose->ScriptHolder = parts.scriptHolder;
        pose->ArmLeft = scene.findIncludingInactive("ArmLeft");
        pose->ArmRight = scene.findIncludingInactive("ArmRight");
        pose->NewArmLeft = poseArm(scene, assets, item.name + "ArmLeft", item.left, "left", parts);
        pose->NewArmRight = poseArm(scene, assets, item.name + "ArmRight", item.right, "right", parts);
    }
}

// A page holds rows of up to five buttons, one above the other.
SceneObject* buildPage(UiBuilder& ui, SceneObject* pages, const WardrobeCategory& category) {
    const std::string name = category.page.empty() ? tabKey(category) + "Page" : category.page;
    return ui.rect(name, pages, {0, 0}, {1, 1});
}

SceneObject* pageRow(UiBuilder& ui, SceneObject* page, std::size_t index, std::size_t rows) {
    const float pitch = kItemSize + kItemSpacing;
    const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(index)) * pitch;
    SceneObject* row =
        ui.rect("Row" + std::to_string(index + 1), page, {0, 0.5f}, {1, 0.5f}, {0, y}, {0, kItemSize});
    auto* layout = row->add<platform::HorizontalLayout>();
    layout->setSpacing(kItemSpacing);
    layout->setChildAlignment(platform::TextAlignment::MiddleCenter);
    return row;
}

void buildTab(UiBuilder& ui, SceneObject* tabs, SceneObject* pages, SceneObject* page,
              const WardrobeCategory& category, const platform::Sprite& icon,
              std::shared_ptr<platform::Material> material) {
    SceneObject* tab =
        ui.rect(tabKey(category) + "Tab", tabs, {0, 0.5f}, {0, 0.5f}, {}, {kTabWidth, kTabHeight});
    ui.image(tab, kTab, "card");
    ui.picture(ui.rect("Icon", tab, {0, 0}, {1, 1}, {}, {-22, -22}), icon, std::move(material));
    // Showing one page hides the others: the pages' HideItems keeps only its chosen child on.
    ui.button(tab)->onClick.addListener(pages, [page](SceneObject* holder) {
        if (auto* hide = holder->get<game::HideItems>()) {
            hide->ObjectToShow = page;
            hide->TurnAllChildrenOff();
        }
    });
}

}  // namespace

void buildWardrobe(platform::Scene& scene, const Assets& assets,
                   const std::vector<WardrobeCategory>& catalogue, const StageParts& parts) {
    UiBuilder ui(scene, assets);
    SceneObject* panel = ui.rect("WardrobePanel", parts.canvas, {0, 0}, {1, 0.34f});
    ui.image(panel, kPage);
    const std::size_t tabRows = (catalogue.size() + kTabsPerRow - 1) / kTabsPerRow;
    std::vector<SceneObject*> tabRow;
    for (std::size_t i = 0; i < tabRows; ++i) {
        const float y = -14 - static_cast<float>(i) * (kTabHeight + 8);
        SceneObject* row = ui.rect("WardrobeTabs" + std::to_string(i + 1), panel, {0, 1}, {1, 1}, {0, y},
                                   {-20, kTabHeight}, {0.5f, 1});
        auto* layout = row->add<platform::HorizontalLayout>();
        layout->setSpacing(8);
        layout->setChildAlignment(platform::TextAlignment::MiddleCenter);
        tabRow.push_back(row);
    }
    const float tabsHeight = 14 + static_cast<float>(tabRows) * (kTabHeight + 8);
    SceneObject* pages =
        ui.rect("WardrobePages", panel, {0, 0}, {1, 1}, {0, -tabsHeight / 2}, {-20, -tabsHeight - 10});
    auto* hide = pages->add<game::HideItems>();
    for (std::size_t c = 0; c < catalogue.size(); ++c) {
        const WardrobeCategory& category = catalogue[c];
        SceneObject* holder =
            category.holder.empty() ? nullptr : scene.findIncludingInactive(category.holder);
        if (!holder && !category.holder.empty()) holder = scene.create(category.holder, parts.girl);
        SceneObject* page = buildPage(ui, pages, category);
        if (!hide->ObjectToShow) hide->ObjectToShow = page;
        if (category.kind == "pose") {
            platform::Sprite first;
            buildPosePage(ui, scene, assets, page, category, parts, &first);
            buildTab(ui, tabRow[c / kTabsPerRow], pages, page, category, first, parts.skin);
            continue;
        }
        const std::size_t rows = (category.items.size() + kItemsPerRow - 1) / kItemsPerRow;
        platform::Sprite first;
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            const WardrobeItem& item = category.items[i];
            SceneObject* row = i % kItemsPerRow == 0 ? pageRow(ui, page, i / kItemsPerRow, rows)
                                                     : page->child(page->childCount() - 1);
            platform::Sprite icon;
            SceneObject* templ = buildTemplate(scene, assets, category, item, holder, parts, &icon);
            if (!first.image) first = icon;
            const bool piece = category.kind == "piece";
            SceneObject* button = buildItemButton(ui, row, item, icon, piece, materialFor(category, parts));
            if (piece)
                wirePieceButton(*button->add<game::BTNHair>(), item, templ, holder, parts, scene, assets);
            else
                wireButton(*button->add<game::BTN_Instantiate>(), item, templ, holder, parts, scene);
        }
        buildTab(ui, tabRow[c / kTabsPerRow], pages, page, category, first, materialFor(category, parts));
    }
    // Companions are wired once every button exists.
    for (const WardrobeCategory& category : catalogue)
        for (const WardrobeItem& item : category.items)
            if (!item.companion.empty())
                if (auto* b = scene.findIncludingInactive(item.name + "BTN")->get<game::BTN_Instantiate>())
                    b->attachedButtonToTurnOn = scene.findIncludingInactive(item.companion + "BTN");
}

}  // namespace content
