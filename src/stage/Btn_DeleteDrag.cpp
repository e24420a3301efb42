/*
 * Keeps the delete bar's tint and its deleteYes flag in step with the pointer. The flag outlasts
 * these events, so the drag code can read it at release.
 */
#include "stage/Btn_DeleteDrag.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"

namespace game {

// The bar's image may sit on the bar or on the watch inside it.
void tintDeleteBar(platform::SceneObject* bar, bool over) {
    if (!bar) return;
    const platform::Color tint =
        over ? platform::Color::bytes(90, 26, 46, 255) : platform::Color::bytes(213, 56, 79, 255);
    // Both the bar and its direct children are tinted, without stopping at the first image found;
    // deeper descendants are not reached.
    if (auto* image = bar->get<platform::UiImage>()) image->setColor(tint);
    for (platform::SceneObject* c : bar->children())
        if (auto* image = c->get<platform::UiImage>()) image->setColor(tint);
}

void Btn_DeleteDrag::onPointerEnter(const platform::PointerEvent&) {
    platform::Log::info("The cursor entered the selectable UI element.");
    tintDeleteBar(object(), true);
    deleteYes = true;
}

void Btn_DeleteDrag::onPointerExit(const platform::PointerEvent&) {
    tintDeleteBar(object(), false);
    deleteYes = false;
}

}  // namespace game
