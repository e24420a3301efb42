#include "content/Wardrobe.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "content/ClearTiles.hpp"
#include "content/Palette.hpp"
#include "content/UiBuilder.hpp"
#include "menus/CheckifAnimationEnded.hpp"
#include "menus/PageNumberScript.hpp"
#include "menus/PageSwiper.hpp"
#include "menus/PanelOpener.hpp"
#include "menus/Shop_Tabs.hpp"
#include "menus/TabButton.hpp"
#include "menus/TabGroup.hpp"
#include "menus/WornMark.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/PointerArea.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/AddToList.hpp"
#include "stage/AttachToHair.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNHair.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTNItemWHands.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/sortingLayerTopScript.hpp"

namespace content {

// The text table's slot of a tab's word: "Tab" and the word without blanks or hyphens.
std::string tabSlot(const std::string& word) {
    std::string slot = "Tab";
    for (const char c : word)
        if (c != ' ' && c != '-')
            slot += slot.size() == 3 ? c : char(std::tolower(static_cast<unsigned char>(c)));
    return slot;
}

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

constexpr float kArtPixelsPerUnit = 100.0f;
// The panel covers the screen's lower third; its tabs wrap into two balanced rows above the pages.
constexpr float kPanelTop = 0.34f;
constexpr float kTabWidth = 96, kTabHeight = 84, kTabSpacing = 8, kTabsHeight = 2 * kTabHeight + kTabSpacing;
constexpr float kItemSize = 190, kItemSpacing = 18, kArrowRoom = 70, kDotsRoom = 50;
constexpr float kSlideSeconds = 0.3f;
const Color kPage = Color::bytes(255, 248, 252);
const Color kCard = Color::bytes(255, 255, 255);
const Color kTabInk = Color::bytes(150, 84, 128);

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
    } else if (item.older == "item" || item.older == "accessory") {
        // Worn in place by an older button, and dragged by the older drag behaviour.
        t->add<game::MoveSystem>()->ScriptHolder = parts.scriptHolder;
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
    if (item.replacesLegs || item.coversLegs)
        addMask(scene, assets, t, item.name + "LegsMask", "masks/legs", "Body");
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
    // The piece itself knows its length too, so the dye masks follow the default hair as the
    // stage opens, before any copy of it is pressed.
    if (auto* a = templ->get<game::AttachToHair>()) {
        a->ThisIsBoyCutHair = b.AttachedIsBoyCutHair;
        a->ThisIsShortHair = b.AttachedIsShortHair;
        a->ThisIsMediumHair = b.AttachedIsMediumHair;
        a->ThisIsLongHair = b.AttachedIsLongHair;
        a->ThisIsSuperLongHair = b.AttachedIsSuperLongHair;
    }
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
    b.CoversBaseLegs = item.coversLegs;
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

// A tick in the corner of a wardrobe button while its item is worn.
void addWornMark(UiBuilder& ui, SceneObject* button, const StageParts& parts) {
    SceneObject* mark = ui.rect("Worn", button, {1, 1}, {1, 1}, {-26, -26}, {46, 46});
    ui.image(mark, Color::bytes(255, 255, 255))->setSprite(ui.art("dot_on"));
    mark->get<platform::UiImage>()->setRaycastTarget(false);
    ui.label(ui.rect("Tick", mark, {0, 0}, {1, 1}), "\u2713", 30, Color::bytes(255, 255, 255))
        ->setRaycastTarget(false);
    mark->setActive(false);
    auto* worn = button->add<game::WornMark>();
    worn->Mark = mark;
    worn->ScriptHolder = parts.scriptHolder;
}

// The older buttons: each press goes to the one the button carries; false when it carries none.
bool pressOlderButton(SceneObject* button) {
    if (auto* item = button->get<game::BTNItem>()) {
        item->ClickedOnItem();
    } else if (auto* accessory = button->get<game::BTNAccessories>()) {
        accessory->ClickedOnItem();
    } else if (auto* copies = button->get<game::BTN_InstantiateACC>()) {
        copies->TurnItemOn();
    } else {
        return false;
    }
    return true;
}

void wireOlderButton(SceneObject* button, const WardrobeItem& item, SceneObject* templ, SceneObject* holder,
                     const StageParts& parts, platform::Scene& scene) {
    if (item.older == "item") {
        auto* b = button->add<game::BTNItem>();
        b->ScriptHolder = parts.scriptHolder;
        b->attachedClothingItem = templ;
        b->ArmLeft = scene.findIncludingInactive("ArmLeft");
        b->ArmRight = scene.findIncludingInactive("ArmRight");
        b->Longsleeves = item.longSleeves;
        b->HideBaseLegs = item.replacesLegs;
    } else if (item.older == "accessory") {
        auto* b = button->add<game::BTNAccessories>();
        b->ScriptHolder = parts.scriptHolder;
        b->attachedClothingItem = templ;
        b->Flippable = item.flippable;
    } else {
        auto* b = button->add<game::BTN_InstantiateACC>();
        b->ScriptHolder = parts.scriptHolder;
        b->attachedClothingItem = templ;
        // Copies stand at their holder's origin: one where the art was drawn puts them on her.
        SceneObject* copies = scene.create(item.name + "Copies", holder);
        copies->setPosition(templ->position());
        b->parent = copies;
        b->MaxTimesToInstantiate = item.accessoryLimit;
        b->Flippable = item.flippable;
    }
}

// Icons of hair and eyes show through the same shared material as the pieces, so they recolour too.
SceneObject* buildItemButton(UiBuilder& ui, SceneObject* page, const WardrobeItem& item,
                             const platform::Sprite& icon, bool piece,
                             std::shared_ptr<platform::Material> material) {
    SceneObject* o = ui.rect(item.name + "BTN", page, {0, 1}, {0, 1}, {}, {kItemSize, kItemSize});
    ui.image(o, kCard, "card");
    ui.picture(ui.rect("Icon", o, {0, 0}, {1, 1}, {}, {-36, -36}), icon, std::move(material));
    auto* button = ui.button(o);
    const bool accessory = item.accessoryLimit > 0;
    button->onClick.addListener(o, [accessory, piece](SceneObject* self) {
        if (pressOlderButton(self)) return;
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
void buildPoseButtons(UiBuilder& ui, platform::Scene& scene, const Assets& assets, SceneObject* page,
                      const WardrobeCategory& category, const StageParts& parts, platform::Sprite* first) {
    for (const WardrobeItem& item : category.items) {
        platform::Sprite icon;
        if (auto placed = assets.artCache().bodyGrid(assets.art(item.art), kArtPixelsPerUnit))
            icon = placed->sprite;
        if (!first->image) *first = icon;
        SceneObject* o = ui.rect(item.name + "BTN", page, {0, 1}, {0, 1}, {}, {kItemSize, kItemSize});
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
        addWornMark(ui, o, parts);
    }
}

// A slow pulse, three times, that draws the eye to an arrow that can act; it never loops.
std::shared_ptr<platform::AnimationClip> attentionClip() {
    auto clip = std::make_shared<platform::AnimationClip>();
    std::vector<platform::Keyframe> keys;
    for (int i = 0; i < 3; ++i) {
        const float t = 0.6f * static_cast<float>(i);
        keys.push_back({t, 1});
        keys.push_back({t + 0.3f, 1.18f});
    }
    keys.push_back({1.8f, 1});
    clip->track("", platform::AnimatedProperty::ScaleX, keys);
    clip->track("", platform::AnimatedProperty::ScaleY, keys);
    return clip;
}

// The area of one tab: a window onto a strip of pages, and with more than one page the arrows
// beside it and a row of page tabs below.
struct Area {
    SceneObject* area = nullptr;
    SceneObject* strip = nullptr;
    std::vector<SceneObject*> pages;
};

Area buildArea(UiBuilder& ui, SceneObject* areas, const WardrobeCategory& category, std::size_t pageCount) {
    const std::string key = tabKey(category);
    const bool paged = pageCount > 1;
    Area a;
    a.area = ui.rect(key + "Area", areas, {0, 0}, {1, 1});
    const float arrows = paged ? 2 * kArrowRoom : 0, dots = paged ? kDotsRoom : 0;
    SceneObject* window =
        ui.rect(key + "Window", a.area, {0, 0}, {1, 1}, {0, dots / 2}, {-arrows - 20, -dots});
    window->add<platform::RectClip>();
    a.strip = ui.rect(key + "Strip", window, {0, 0}, {1, 1});
    a.strip->add<platform::HorizontalLayout>();
    auto* swiper = a.strip->add<game::PageSwiper>();
    swiper->NoOfPanels = static_cast<int>(pageCount);
    swiper->layoutGroup = a.strip;
    const std::string first = category.page.empty() ? key + "Page" : category.page;
    for (std::size_t k = 0; k < pageCount; ++k) {
        SceneObject* page =
            ui.rect(k == 0 ? first : first + std::to_string(k + 1), a.strip, {0, 1}, {0, 1}, {}, {1000, 400});
        auto* grid = page->add<platform::WrapLayout>();
        grid->setCellSize({kItemSize, kItemSize});
        grid->setSpacing({kItemSpacing, kItemSpacing});
        page->add<game::PageNumberScript>()->PageNumber = static_cast<int>(k + 1);
        a.pages.push_back(page);
    }
    swiper->widthofthePage = a.pages.front();
    swiper->SelectedPanel = a.pages.front();
    if (!paged) return a;
    SceneObject* tabs =
        ui.rect(key + "PageTabs", a.area, {0.5f, 0}, {0.5f, 0}, {0, kDotsRoom / 2}, {600, kDotsRoom - 8});
    auto* row = tabs->add<platform::HorizontalLayout>();
    row->setSpacing(18);
    row->setChildAlignment(platform::TextAlignment::MiddleCenter);
    for (std::size_t k = 0; k < pageCount; ++k) {
        SceneObject* dot =
            ui.rect(key + "PageTab" + std::to_string(k + 1), tabs, {0, 1}, {0, 1}, {}, {34, 34});
        ui.image(dot, Color::bytes(255, 255, 255))->setSprite(ui.art("dot_off"));
        const int number = static_cast<int>(k + 1);
        ui.button(dot)->onClick.addListener(a.strip, [number](SceneObject* strip) {
            if (auto* s = strip->get<game::PageSwiper>()) s->OnTab(number);
        });
        auto* shop = dot->add<game::Shop_Tabs>();
        shop->SelectedImage = ui.art("dot_on");
        shop->DeselectedImage = ui.art("dot_off");
        shop->TABGROUP = tabs;
        shop->Swiper = a.strip;
        a.pages[k]->get<game::PageNumberScript>()->attachedTab = dot;
    }
    const auto arrow = [&](const char* name, float side, void (game::PageSwiper::*go)()) {
        SceneObject* o = ui.rect(key + name, a.area, {side, 0.5f}, {side, 0.5f},
                                 {side == 0 ? kArrowRoom / 2 + 4 : -kArrowRoom / 2 - 4, dots / 2}, {64, 110});
        ui.image(o, Color::bytes(255, 255, 255))->setSprite(ui.art("arrow"));
        if (side == 0) o->setRotation(180);
        ui.button(o)->onClick.addListener(a.strip, [go](SceneObject* strip) {
            if (auto* s = strip->get<game::PageSwiper>()) (s->*go)();
        });
        auto* animator = o->add<platform::Animator>();
        animator->setClip("Attention", true, attentionClip());
        return o;
    };
    swiper->PrevArrow = arrow("PrevArrow", 0, &game::PageSwiper::OnPrevPage);
    swiper->NextArrow = arrow("NextArrow", 1, &game::PageSwiper::OnNextPage);
    return a;
}

struct Tabs {
    SceneObject* row = nullptr;
    game::TabGroup* group = nullptr;
};

SceneObject* buildTab(UiBuilder& ui, const Tabs& tabs, const WardrobeCategory& category,
                      const platform::Sprite& icon, std::shared_ptr<platform::Material> material) {
    SceneObject* tab =
        ui.rect(tabKey(category) + "Tab", tabs.row, {0, 1}, {0, 1}, {}, {kTabWidth, kTabHeight});
    ui.image(tab, Color::bytes(255, 255, 255))->setSprite(tabs.group->tabIdle);
    ui.picture(ui.rect("Icon", tab, {0, 0}, {1, 1}, {0, 10}, {-30, -40}), icon, std::move(material));
    // The icon says less than the word for some tabs (back hair, hair extras, under-garments).
    giveSlot(ui.label(ui.rect("Label", tab, {0, 0}, {1, 0}, {0, 16}, {-8, 26}), category.tab, 16, kTabInk),
             tabSlot(category.tab))
        ->setRaycastTarget(false);
    ui.button(tab);
    auto* b = tab->add<game::TabButton>();
    b->tabGroup = tabs.row;
    b->background = tab;
    return tab;
}

// The wardrobe's shared material for a category's icons: hair and eyes recolour with the pieces.
void wireMenuFields(game::ActiveItems* r, SceneObject* tab, const WardrobeCategory& category) {
    if (!r) return;
    if (!r->mainPanelFirstTab) r->mainPanelFirstTab = tab;
    if (category.page == "BTN_HairContent") r->mainPanelTabhair = tab;
    if (category.page == "BTN_HairBackContent") r->mainPanelTabhairBack = tab;
    if (category.page == "BTN_HairExtraContent") r->mainPanelTabhairExtra = tab;
}

Tabs buildTabRow(UiBuilder& ui, SceneObject* panel, SceneObject* areas, const StageParts& parts) {
    Tabs tabs;
    tabs.row = ui.rect("WardrobeTabs", panel, {0, 1}, {1, 1}, {0, -12}, {-30, kTabsHeight}, {0.5f, 1});
    auto* grid = tabs.row->add<platform::WrapLayout>();
    grid->setCellSize({kTabWidth, kTabHeight});
    grid->setSpacing({kTabSpacing, kTabSpacing});
    grid->setBalanced(true);
    tabs.group = tabs.row->add<game::TabGroup>();
    tabs.group->PageArea = areas;
    tabs.group->ScriptHolder = parts.scriptHolder;
    tabs.group->tabIdle = ui.art("tab_idle");
    tabs.group->tabHover = ui.art("tab_hover");
    tabs.group->tabActive = ui.art("tab_active");
    return tabs;
}

std::shared_ptr<platform::AnimationClip> easedClip(platform::AnimatedProperty property, float from,
                                                   float to) {
    auto clip = std::make_shared<platform::AnimationClip>();
    std::vector<platform::Keyframe> keys;
    // Smoothstep in eight straight pieces: eased at both ends.
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8, s = t * t * (3 - 2 * t);
        keys.push_back({t * kSlideSeconds, from + (to - from) * s});
    }
    clip->track("", property, keys);
    return clip;
}

// The flag's events: the closing move raises the object's "ended" flag at its end, the opening
// move lowers it as it begins.
void flagEvents(platform::AnimationClip& closing, platform::AnimationClip& opening) {
    closing.event(kSlideSeconds, "TriggerboolClosed", [](platform::Animator& a) {
        if (auto* f = a.object()->get<game::CheckifAnimationEnded>()) f->TriggerboolClosed();
    });
    opening.event(0, "TriggerboolOpen", [](platform::Animator& a) {
        if (auto* f = a.object()->get<game::CheckifAnimationEnded>()) f->TriggerboolOpen();
    });
}

// The panel slides down by its own height, so its handle, above its top edge, stays in view.
void animatePanel(SceneObject* panel, SceneObject* opener) {
    panel->add<game::CheckifAnimationEnded>();
    auto close = easedClip(platform::AnimatedProperty::AnchoredYOfHeight, 0, -1);
    auto open = easedClip(platform::AnimatedProperty::AnchoredYOfHeight, -1, 0);
    flagEvents(*close, *open);
    close->event(kSlideSeconds, "PanelClosed", [opener](platform::Animator&) {
        if (auto* o = opener->get<game::PanelOpener>()) o->TriggerboolClosed();
    });
    open->event(0, "PanelOpening", [opener](platform::Animator&) {
        if (auto* o = opener->get<game::PanelOpener>()) o->TriggerboolOpen();
    });
    auto* animator = panel->add<platform::Animator>();
    animator->setClip("ClosePanel", true, close);
    animator->setClip("ClosePanel", false, open);
}

// With the panel away she moves down and grows to fill the freed screen, her head still in view.
void animateGirl(SceneObject* girl) {
    constexpr float kDownY = -4.0f, kDownScale = 1.4f;
    girl->add<game::CheckifAnimationEnded>();
    auto down = easedClip(platform::AnimatedProperty::PositionY, 0, kDownY);
    auto up = easedClip(platform::AnimatedProperty::PositionY, kDownY, 0);
    for (auto property : {platform::AnimatedProperty::ScaleX, platform::AnimatedProperty::ScaleY}) {
        down->tracks.push_back(easedClip(property, 1, kDownScale)->tracks.front());
        up->tracks.push_back(easedClip(property, kDownScale, 1)->tracks.front());
    }
    flagEvents(*down, *up);
    auto* animator = girl->add<platform::Animator>();
    animator->setClip("isDown", true, down);
    animator->setClip("isDown", false, up);
}

void buildPanelOpener(UiBuilder& ui, platform::Scene& scene, SceneObject* panel, const StageParts& parts) {
    SceneObject* handle = ui.rect("PanelHandle", panel, {0.5f, 1}, {0.5f, 1}, {300, 34}, {150, 68});
    ui.image(handle, kPage, "card");
    SceneObject* arrow = ui.rect("PanelArrow", handle, {0, 0}, {1, 1}, {0, -6}, {-90, -10});
    ui.image(arrow, Color::bytes(255, 255, 255))->setSprite(ui.art("arrow"));
    arrow->get<platform::UiImage>()->setPreserveAspect(true);
    arrow->get<platform::UiImage>()->setRaycastTarget(false);
    arrow->setRotation(270);  // points down: a tap slides the panel away
    SceneObject* o = scene.create("PanelOpener", parts.canvas);
    auto* opener = o->add<game::PanelOpener>();
    opener->Panel = panel;
    opener->Girl = parts.girl;
    opener->ArrowIMG = arrow;
    opener->Bubble = scene.findIncludingInactive("ClothingColourBubble");
    opener->ScriptHolder = parts.scriptHolder;
    ui.button(handle)->onClick.addListener(o, [](SceneObject* self) {
        if (auto* p = self->get<game::PanelOpener>()) p->OpenPanel();
    });
    animatePanel(panel, o);
    animateGirl(parts.girl);
}

}  // namespace

// How many pages a category's buttons fill: poses stay on one page, whose buttons the pose check
// reads in order.
std::size_t pagesOf(const WardrobeCategory& category) {
    if (category.kind == "pose") return 1;
    const std::size_t cells = category.items.size() + (category.clear ? 1 : 0);
    return std::max<std::size_t>(1, (cells + kItemsPerPage - 1) / kItemsPerPage);
}

void checkWardrobeLayout(const std::vector<WardrobeCategory>& catalogue) {
    for (const WardrobeCategory& category : catalogue) {
        const std::string where = "wardrobe: tab \"" + category.tab + "\"";
        if (category.kind == "pose" && category.items.size() > kPosesPerPage)
            throw CatalogueError(where + " has " + std::to_string(category.items.size()) +
                                 " poses, but its one page holds " + std::to_string(kPosesPerPage));
        if (pagesOf(category) > kMaxPages)
            throw CatalogueError(where + " fills " + std::to_string(pagesOf(category)) + " pages of " +
                                 std::to_string(kItemsPerPage) + " items, but its page tabs serve " +
                                 std::to_string(kMaxPages));
    }
}

void buildWardrobe(platform::Scene& scene, const Assets& assets,
                   const std::vector<WardrobeCategory>& catalogue, const StageParts& parts) {
    checkWardrobeLayout(catalogue);
    UiBuilder ui(scene, assets);
    // Upright the panel covers the screen's lower third; in landscape it stands on the right at full
    // height, but for a strip above it where its handle stays in view when it has slid away.
    SceneObject* panel = ui.rect("WardrobePanel", parts.canvas, {0, 0}, {1, kPanelTop}, {}, {}, {0.5f, 0});
    ui.image(panel, kPage);
    panel->add<platform::ShapeAnchors>()->landscape = {{1, 0}, {1, 1}, {1080, -120}, {1, 0}};
    // The handle above the panel's top edge, with the arrow that turns as it slides.
    SceneObject* areas = ui.rect("WardrobeAreas", panel, {0, 0}, {1, 1}, {0, -(kTabsHeight + 24) / 2},
                                 {0, -(kTabsHeight + 24)});
    const Tabs tabs = buildTabRow(ui, panel, areas, parts);
    auto* registry = parts.scriptHolder ? parts.scriptHolder->get<game::ActiveItems>() : nullptr;
    for (const WardrobeCategory& category : catalogue) {
        SceneObject* holder =
            category.holder.empty() ? nullptr : scene.findIncludingInactive(category.holder);
        if (!holder && !category.holder.empty()) holder = scene.create(category.holder, parts.girl);
        const Area area = buildArea(ui, areas, category, pagesOf(category));
        platform::Sprite first;
        if (category.kind == "pose") {
            buildPoseButtons(ui, scene, assets, area.pages.front(), category, parts, &first);
            wireMenuFields(registry, buildTab(ui, tabs, category, first, parts.skin), category);
            continue;
        }
        const std::size_t firstCell = category.clear ? 1 : 0;
        if (category.clear) buildClearTile(ui, area.pages.front(), category);
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            const WardrobeItem& item = category.items[i];
            SceneObject* page = area.pages[(i + firstCell) / kItemsPerPage];
            platform::Sprite icon;
            SceneObject* itemHolder = holder;
            if (!item.holder.empty()) {
                itemHolder = scene.findIncludingInactive(item.holder);
                if (!itemHolder) itemHolder = scene.create(item.holder, parts.girl);
            }
            SceneObject* templ = buildTemplate(scene, assets, category, item, itemHolder, parts, &icon);
            if (!first.image) first = icon;
            const bool piece = category.kind == "piece";
            SceneObject* button = buildItemButton(ui, page, item, icon, piece, materialFor(category, parts));
            if (!item.older.empty())
                wireOlderButton(button, item, templ, itemHolder, parts, scene);
            else if (piece)
                wirePieceButton(*button->add<game::BTNHair>(), item, templ, holder, parts, scene, assets);
            else
                wireButton(*button->add<game::BTN_Instantiate>(), item, templ, holder, parts, scene);
            addWornMark(ui, button, parts);
        }
        wireMenuFields(registry, buildTab(ui, tabs, category, first, materialFor(category, parts)), category);
    }
    // The tab group opens area i for the tab at place i: one of each, in the same order.
    if (tabs.row->childCount() != areas->childCount())
        throw CatalogueError("wardrobe: " + std::to_string(tabs.row->childCount()) + " tabs but " +
                             std::to_string(areas->childCount()) + " areas");
    for (std::size_t i = 1; i < areas->childCount(); ++i) areas->child(i)->setActive(false);
    // Companions are wired once every button exists.
    for (const WardrobeCategory& category : catalogue)
        for (const WardrobeItem& item : category.items)
            if (!item.companion.empty())
                if (auto* b = scene.findIncludingInactive(item.name + "BTN")->get<game::BTN_Instantiate>())
                    b->attachedButtonToTurnOn = scene.findIncludingInactive(item.companion + "BTN");
    // So are the clear tiles, which may name holders of later tabs.
    for (const WardrobeCategory& category : catalogue)
        if (category.clear) wireClearTile(scene, category, parts);
    buildPanelOpener(ui, scene, panel, parts);
}

}  // namespace content
