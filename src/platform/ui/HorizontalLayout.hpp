#pragma once
// HorizontalLayout: places the active children of its object in a row, left to right.
//
//   auto* row = bar->add<platform::HorizontalLayout>();
//   row->setSpacing(24);
//   row->setPadding({40, 40, 10, 10});                   // left, right, top, bottom
//   row->setChildAlignment(platform::TextAlignment::MiddleCenter);
//
// Each child keeps its own size (its sizeDelta); the layout anchors it to the parent's top-left
// corner and sets its anchored position. The row as a whole is placed inside the padded rectangle by
// the alignment's horizontal part, and each child by its vertical part. Children without a
// RectTransform, and inactive ones, take no place. The UI layout pass applies it before laying out
// the children, so a row follows its parent's size; apply() does it at once for a given rectangle.
// All in canvas units. Setters mark a visual change.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Label.hpp"

namespace platform {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(Padding, Padding) = default;
};

class HorizontalLayout : public BehaviourOf<HorizontalLayout> {
   public:
    float spacing() const { return spacing_; }
    void setSpacing(float spacing);
    Padding padding() const { return padding_; }
    void setPadding(Padding padding);
    TextAlignment childAlignment() const { return alignment_; }
    void setChildAlignment(TextAlignment alignment);

    // Positions the children for this object's rectangle (canvas units, y up).
    void apply(const Rect& rect);

    void onEnable() override;
    void onDisable() override;

   private:
    float spacing_ = 0;
    Padding padding_;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace platform
