/*
 * Computes a centred grid of equal cells from the parent's rectangle and writes anchors, size and
 * position into each active child's RectTransform. apply() first settles the number of rows and
 * then walks the children in order, while the setters only store a value and mark a change when it
 * differs.
 */
#include "platform/ui/WrapLayout.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

namespace {

// One spacing is added to the width because the last cell needs no gap after it: width 320, cells
// of 100 and spacing 10 give 330 / 110 = 3. A pitch of zero or less gives 1 and avoids the
// division.
int perRowFor(float width, float cell, float spacing) {
    const float pitch = cell + spacing;
    return pitch > 0 ? std::max(1, int((width + spacing) / pitch)) : 1;
}

}  // namespace

void WrapLayout::setCellSize(Vec2 size) {
    if (size == cell_) return;
    cell_ = size;
    markVisualChange();
}

void WrapLayout::setSpacing(Vec2 spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    markVisualChange();
}

void WrapLayout::setBalanced(bool balanced) {
    if (balanced == balanced_) return;
    balanced_ = balanced;
    markVisualChange();
}

int WrapLayout::rowsFor(int count, float width) const {
    const int perRow = perRowFor(width, cell_.x, spacing_.x);
    return count > 0 ? (count + perRow - 1) / perRow : 0;
}

void WrapLayout::apply(const Rect& rect) {
    if (!object()) return;
    std::vector<RectTransform*> cells;
    for (SceneObject* c : object()->children())
        if (auto* r = c->get<RectTransform>(); r && c->activeSelf()) cells.push_back(r);
    const int n = int(cells.size());
    if (n == 0) return;
    const int rows = rowsFor(n, rect.w);
    // Balanced rows differ by one at most; otherwise every row but the last is full.
    const int full = perRowFor(rect.w, cell_.x, spacing_.x);
    // With 19 children and room for 9, rowsFor() gives 3 rows, and (19 + 2) / 3 puts 7 in a row:
    // 7, 7, 5.
    const int perRow = balanced_ ? (n + rows - 1) / rows : full;
    const float blockH = float(rows) * cell_.y + float(rows - 1) * spacing_.y;
    // Negative is downwards: a block of 300 in a height of 400 starts at -50. A block taller than
    // the parent sticks out equally above and below.
    const float top = -(rect.h - blockH) / 2;  // from the parent's top edge
    int index = 0;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(perRow, n - index);
        const float rowW = float(inRow) * cell_.x + float(inRow - 1) * spacing_.x;
        float x = (rect.w - rowW) / 2;
        const float y = top - float(row) * (cell_.y + spacing_.y);
        for (int k = 0; k < inRow; ++k, ++index) {
            RectTransform* r = cells[std::size_t(index)];
            const Vec2 pivot = r->pivot();
            r->setAnchors({0, 1}, {0, 1});
            r->setSizeDelta(cell_);
            // The position is that of the pivot, so a centred pivot in a cell of 100 adds 50 to x
            // and takes 50 from y.
            r->setAnchoredPosition({x + pivot.x * cell_.x, y - (1 - pivot.y) * cell_.y});
            x += cell_.x + spacing_.x;
        }
    }
}

void WrapLayout::onEnable() { markVisualChange(); }
void WrapLayout::onDisable() { markVisualChange(); }

}  // namespace platform
