#pragma once
// WrapLayout: places the active children of its object in rows that wrap, left to right and top to
// bottom, as a grid of equal cells.
//
//   auto* grid = page->add<platform::WrapLayout>();
//   grid->setCellSize({168, 168});
//   grid->setSpacing({14, 14});
//   grid->setBalanced(true);        // 7 + 7 + 5 rather than 9 + 9 + 1
//
// As many cells go to a row as the object's width holds (at least one). Balanced, the children are
// spread over that many rows as evenly as they go, the longer rows first, so no row is left with a
// lone child while the others are full. The rows are centred across and the block of rows
// vertically; every child is anchored to the parent's top-left corner and sized to the cell. The UI
// layout pass applies it before laying out the children; all in canvas units. Setters mark a
// visual change.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class WrapLayout : public BehaviourOf<WrapLayout> {
   public:
    Vec2 cellSize() const { return cell_; }
    void setCellSize(Vec2 size);
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 spacing);
    bool balanced() const { return balanced_; }
    void setBalanced(bool balanced);

    // How many rows `count` children take in a rectangle this wide.
    int rowsFor(int count, float width) const;
    void apply(const Rect& rect);

    void onEnable() override;
    void onDisable() override;

   private:
    Vec2 cell_{100, 100};
    Vec2 spacing_;
    bool balanced_ = false;
};

}  // namespace platform
