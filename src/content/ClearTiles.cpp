/*
 * Makes clear tiles in two passes linked by the object's name. buildClearTile() creates the card,
 * icon and button; wireClearTile() finds the tile again and fills in its references, which can
 * only be looked up once the holders exist.
 */
#include "content/ClearTiles.hpp"

#include "content/UiBuilder.hpp"
#include "platform/core/Scene.hpp"
#include "stage/BTN_ClearCategory.hpp"

namespace content {

namespace {

constexpr float kTileSize = 190;

// Both passes must arrive at the same name. All spaces go: a tab "Long Hair" would give
// "LongHairClearBTN".
std::string tileName(const WardrobeCategory& category) {
    std::string key = category.tab;
    std::erase(key, ' ');
    return key + "ClearBTN";
}

}  // namespace

void buildClearTile(UiBuilder& ui, platform::SceneObject* page, const WardrobeCategory& category) {
    platform::SceneObject* o = ui.rect(tileName(category), page, {0, 1}, {0, 1}, {}, {kTileSize, kTileSize});
    ui.image(o, platform::Color::bytes(255, 255, 255), "card");
    platform::SceneObject* icon = ui.rect("Icon", o, {0, 0}, {1, 1}, {}, {-50, -50});
    ui.image(icon, platform::Color::bytes(255, 255, 255))->setSprite(ui.art("clear_tile"));
    // The icon lies over the card, so it must not catch the press meant for the button beneath.
    icon->get<platform::UiImage>()->setRaycastTarget(false);
    ui.button(o)->onClick.addListener(o, [](platform::SceneObject* self) {
        if (auto* clear = self->get<game::BTN_ClearCategory>()) clear->ClearCategory();
    });
    // It may come after the listener, which looks the component up only when pressed.
    o->add<game::BTN_ClearCategory>();
}

void wireClearTile(platform::Scene& scene, const WardrobeCategory& category, const StageParts& parts) {
    platform::SceneObject* o = scene.findIncludingInactive(tileName(category));
    auto* clear = o ? o->get<game::BTN_ClearCategory>() : nullptr;
    if (!clear || !category.clear) return;
    const ClearTile& tile = *category.clear;
    clear->ScriptHolder = parts.scriptHolder;
    // Relies on readClearTiles() having refused a tile without holders.
    clear->Category = scene.findIncludingInactive(tile.holders.front());
    if (tile.holders.size() > 1) clear->Category2 = scene.findIncludingInactive(tile.holders[1]);
    if (!tile.light.empty()) clear->Category3 = scene.findIncludingInactive(tile.light);
    if (!tile.defaultButton.empty())
        clear->DefaultBTNToTurnOn = scene.findIncludingInactive(tile.defaultButton);
}

}  // namespace content
