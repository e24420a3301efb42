/*
 * Places a row in two passes: the first gathers the active children that have a RectTransform and
 * sums their widths and gaps, the second walks x along the row and writes each child's anchors and
 * position.
 */
#include "platform/ui/HorizontalLayout.hpp"

#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

void HorizontalLayout::setSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    markVisualChange();
}

void HorizontalLayout::setPadding(Padding padding) {
    if (padding == padding_) return;
    padding_ = padding;
    markVisualChange();
}

void HorizontalLayout::setChildAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    markVisualChange();
}

void HorizontalLayout::apply(const Rect& rect) {
    if (!object()) return;
    std::vector<RectTransform*> row;
    for (SceneObject* c : object()->children())
        if (auto* r = c->get<RectTransform>(); r && c->activeSelf()) row.push_back(r);
    if (row.empty()) return;
    // The size is unsigned, so the return on an empty row has to come before this subtraction.
    float total = spacing_ * float(row.size() - 1);
    for (RectTransform* r : row) total += r->sizeDelta().x;

    const float innerW = rect.w - padding_.left - padding_.right;
    const float innerH = rect.h - padding_.top - padding_.bottom;
    // The alignment's value is read as a cell of a 3 by 3 grid: 4 gives 4 % 3 = 1 and 4 / 3 = 1,
    // so 0.5 both ways.
    const float across = float(int(alignment_) % 3) / 2.f;  // 0 left, 0.5 centre, 1 right
    const float down = float(int(alignment_) / 3) / 2.f;    // 0 upper, 0.5 middle, 1 lower
    float x = padding_.left + (innerW - total) * across;    // from the parent's left edge
    for (RectTransform* r : row) {
        const Vec2 size = r->sizeDelta(), pivot = r->pivot();
        const float top = -padding_.top - (innerH - size.y) * down;  // from the parent's top edge
        r->setAnchors({0, 1}, {0, 1});
        // The position is that of the child's pivot, with y up: a 100x40 child with a centred
        // pivot, at x 40 and top -10, goes to (90, -30).
        r->setAnchoredPosition({x + pivot.x * size.x, top - (1 - pivot.y) * size.y});
        x += size.x + spacing_;
    }
}

void HorizontalLayout::onEnable() { markVisualChange(); }
void HorizontalLayout::onDisable() { markVisualChange(); }

}  // namespace platform
