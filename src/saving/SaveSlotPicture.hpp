#pragma once
// SaveSlotPicture: a slot's portrait on its soft frame; with no portrait, the frame hides and the
// empty mark shows.
#include <optional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class SaveSlotPicture : public platform::BehaviourOf<SaveSlotPicture> {
   public:
    platform::SceneObject* player = nullptr;
    int SelectedInitilaSlot = 0;  // 1, 2 or 3
    platform::SceneObject* screenshot_backround = nullptr;
    platform::SceneObject* pinkBG = nullptr;
    // Shown while the slot has no portrait, and the slot's load button, dimmed while it holds no look.
    platform::SceneObject *emptyMark = nullptr, *loadButton = nullptr;
    std::optional<platform::Sprite> last_screenshot_save;

    void onEnable() override { RefreshSavedImages(); }
    void RefreshSavedImages();
    std::optional<platform::Sprite> LoadSprite(const std::string& path);

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
