/*
 * Disables the images themselves and not their objects, which stay active.
 */
#include "menus/HideUIimage.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/UiImage.hpp"

namespace game {

void HideUIimage::TurnchildImageOff() {
    // Covers the images found at this moment; one added later stays as it is until the next call.
    for (platform::UiImage* image : object()->getAllInChildren<platform::UiImage>(true))
        image->setEnabled(false);
}

platform::InvokeResult HideUIimage::invoke(std::string_view operation, std::string_view) {
    if (operation != "TurnchildImageOff") return platform::InvokeResult::UnknownOperation;
    TurnchildImageOff();
    return platform::InvokeResult::Done;
}

}  // namespace game
