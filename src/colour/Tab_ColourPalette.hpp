#pragma once
// Tab_ColourPalette: one of the colour palette's four overlapping tabs (skin, eyes, hair, hair dye),
// siblings under one parent. A press on a tab brings it to the front (the last of the four children,
// drawn over the others), shows it selected and the others deselected, and puts the other three in
// a fixed order behind it (CheckOrderOfTab()).
#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace game {

class Tab_ColourPalette : public platform::BehaviourOf<Tab_ColourPalette> {
   public:
    platform::Sprite selectedSprite, deselectedSprite;
    platform::SceneObject *SkinCol = nullptr, *EyeCol = nullptr, *HairCol = nullptr, *HairDyeCol = nullptr;

    void BringTabToTop();
    void CheckOrderOfTab();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
