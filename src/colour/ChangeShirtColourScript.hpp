#pragma once
// ChangeShirtColourScript: a clothing colour button of the colour bubble. A press recolours the worn
// garment of its kind (the registry's shirtToColour, jacketToColour, dressToColour or bottomToColour),
// records the colour's number for that kind and closes the bubble. Number 0 is the garment's own
// colours: the garment goes back to the plain sprite material. Top buttons call ChangeShirtColour();
// the others call ChangeColour(), which picks the kind by the JacketColour, DressColour and
// BottomColour flags. The registry calls the four kind operations directly when it re-applies.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

class ChangeShirtColourScript : public platform::BehaviourOf<ChangeShirtColourScript> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    std::shared_ptr<platform::Material> materialSpriteDefault;
    std::shared_ptr<platform::Material> assignedmaterial;
    std::shared_ptr<const platform::Image> m_MainTexture;
    int ColourNumber = 0;
    bool JacketColour = false, DressColour = false, BottomColour = false;

    void ChangeShirtColour();
    void ChangeColour();
    void ChangeJacketColour();
    void ChangeDressColour();
    void ChangeBottomColour();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    void recolour(ActiveItems& registry, ObjectList& worn, int& index);
};

}  // namespace game
