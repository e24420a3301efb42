#pragma once
// ChangeSecondHairColour: a swatch of the palette's dye tab, a copy of a hair colour swatch with
// the same gradient map and number. A press shows the dye copies of the hair pieces she wears,
// places the two dye masks by the length of the hair worn, gives every dye copy this colour and
// records its number as the registry's SecondSelectedColour.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"

namespace game {

class ActiveItems;

class ChangeSecondHairColour : public platform::BehaviourOf<ChangeSecondHairColour> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    std::shared_ptr<platform::Material> materialtobeassigned;
    std::shared_ptr<const platform::Image> m_MainTexture;
    int ColourNumber = 0;
    platform::SceneObject* hairMask = nullptr;

    void ChangeColour();
    void ChangeMaskPosition();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

// The registry's creation step for the second colour: the dye tab's swatches, copied from the hair
// colour swatches, and a dye copy of every hair piece (never of the wardrobe's hair buttons).
void makeSecondColourButtons(ActiveItems& registry);
void makeDyeCopies(ActiveItems& registry);

}  // namespace game
