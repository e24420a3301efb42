#pragma once
// BTNBringtoTOP: the two reordering tools. SortToTop() cycles the items of the "Default" drawing
// layer, sending the top one behind the others; BringBackwards() sends the front item behind every
// other item of the stage list. Hair and face pieces (marked NoSortScript) keep their places and
// layer orders, so the stage list still holds everything she wears.
#include "platform/core/Behaviour.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

class BTNBringtoTOP : public platform::BehaviourOf<BTNBringtoTOP> {
   public:
    platform::SceneObject* ScriptHolder = nullptr;
    ActiveItems* ActiveItemslist = nullptr;
    platform::SceneObject* attachedClothingItem = nullptr;
    // Its own cycle of "Default" layer items, kept between presses.
    ObjectList DefaultLayerItems;

    void start() override;
    void SortToTop();
    void BringBackwards();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    ActiveItems* registry();
};

}  // namespace game
