#pragma once
// DrawGroup: makes an object's whole subtree draw as one unit.
//
//   auto* g = character->add<platform::DrawGroup>();
//   g->setSortingLayer("Body");  g->setSortingOrder(2);
//
// While the group is active and enabled, every sprite below its object (the object itself
// included) leaves the global order: the group takes one place in it, sorted by its own layer,
// order and creation like a sprite, and inside it the sprites sort among themselves by their own
// layer, order and creation. Nothing outside can come between them. Groups nest: an inner group is
// one unit inside the outer one. A disabled group changes nothing. Setters mark a visual change.
#include <string>

#include "platform/core/Behaviour.hpp"

namespace platform {

class DrawGroup : public BehaviourOf<DrawGroup> {
   public:
    const std::string& sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(std::string layer);
    int sortingLayerIndex() const;
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    void onEnable() override;
    void onDisable() override;
    void references(RefVisitor& v) override;

   private:
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace platform
