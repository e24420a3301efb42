#pragma once
// ChangeSkinColour: a skin colour button of the palette's skin tab. A press gives each of the
// girl's skin sprites (the registry's skinToColour) the skin material and this colour's gradient
// map, and records the colour's number as SelectedSkinColour.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"

namespace game {

class ChangeSkinColour : public platform::BehaviourOf<ChangeSkinColour> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    std::shared_ptr<platform::Material> materialtobeassigned;
    std::shared_ptr<const platform::Image> m_MainTexture;
    int ColourNumber = 0;

    void ChangeToSkinColour();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
