#pragma once
// ChangeGradientMap: a hair colour button of the palette's hair tab. A press gives every hair
// piece (worn or not) and the wardrobe's hair buttons this colour's gradient map and records the
// colour's number as the registry's SelectedColour. Worn hair is a copy of one of those pieces and
// shares its material, so it changes with them, and a style put on later already shows the colour.
// The registry re-applies the recorded number through GetSelectedHairColour().
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"

namespace game {

class ChangeGradientMap : public platform::BehaviourOf<ChangeGradientMap> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    std::shared_ptr<const platform::Image> m_MainTexture;
    int ColourNumber = 0;

    void AssignMaterialToTheThreeObjects();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
