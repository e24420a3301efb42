#pragma once
// Shop_Tabs: a page tab (a page dot) with a selected and a deselected picture. The page tabs of a
// strip are the direct children of TABGROUP. Each time a page tab shows it resets them all, and
// then asks the strip (Swiper) to mark the page it shows again, so the highlight survives a tab
// switch.
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class Shop_Tabs : public platform::BehaviourOf<Shop_Tabs> {
   public:
    platform::Sprite SelectedImage, DeselectedImage;
    bool ThisisSelected = false;
    platform::SceneObject *TABGROUP = nullptr, *Swiper = nullptr;

    void onEnable() override;
    void ResetTabImages();
    void ChangeToSelectedImage();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
