#pragma once
// ChangeEyeColourScript: an eye colour button. A press recolours every eye piece made so far (the
// registry's InstantiatedEyeColours) and records the colour's number as SelectedEyeColour; with a
// gradient map the pieces get `materialtobeassigned` (unless that is the default material they
// already share) and then the map, without one they only get the material. ChangeToDefault() puts
// the default material back on the template of the eyes worn.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"

namespace game {

class ChangeEyeColourScript : public platform::BehaviourOf<ChangeEyeColourScript> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    std::shared_ptr<platform::Material> Default;
    std::shared_ptr<platform::Material> materialtobeassigned;
    std::shared_ptr<const platform::Image> m_MainTexture;  // may be unset
    int ColourNumber = 0;

    void ChangeEyeColour();
    void ChangeToDefault();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
