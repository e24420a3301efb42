// Rows that wrap, and windows that cut and cull what lies below them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/RectClip.hpp"
#include "platform/ui/WrapLayout.hpp"

using namespace uitest;

namespace {

// Checks a wrapping row and a clipping window on the fixture's running engine. The wrap test
// builds one row per case, runs a frame and compares the children per row, counted from where they
// ended up, with the table and with the grid's own rowsFor. The clip test puts three children in a
// window and probes them with taps and raycasts. Both read positions only after engine.frame() has
// run.
struct WrapAndClip : UiFixture {
    // The number of children in each row, top row first.
    static std::vector<int> rows(SceneObject* parent) {
        std::vector<int> out;
        float lastY = 1e9f;
        for (SceneObject* c : parent->children()) {
            const float y = c->get<RectTransform>()->canvasRect().y;
            // A change of y opens a new row. The comparison is exact and the children must come in
            // row order; lastY starts at a height no child here has, so the first child opens a
            // row too.
            if (y != lastY) out.push_back(0);
            ++out.back();
            lastY = y;
        }
        return out;
    }
};

}  // namespace

TEST_F(WrapAndClip, RowsWrapAtTheWidthAndBalancedRowsLeaveNoChildAlone) {
    struct Case {
        int children;
        float width;
        bool balanced;
        std::vector<int> rows;
    };
    // n cells take 112n - 8: nine need 1000 and fit into 1040, ten need 1112. Balancing keeps the
    // number of rows: 19 children need three, so 7 go into a row and 5 are left for the last.
    const Case cases[] = {
        {19, 1040, false, {9, 9, 1}}, {19, 1040, true, {7, 7, 5}}, {9, 1040, true, {9}},
        {10, 1040, true, {5, 5}},     {3, 50, true, {1, 1, 1}},    {5, 1040, false, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.children) + (c.balanced ? " balanced" : ""));
        SceneObject* row = box("Row", 0, 0, c.width, 800);
        auto* grid = row->add<WrapLayout>();
        grid->setCellSize({104, 96});
        grid->setSpacing({8, 8});
        grid->setBalanced(c.balanced);
        for (int i = 0; i < c.children; ++i) box("Cell" + std::to_string(i), 0, 0, 10, 10, row);
        engine.frame();
        EXPECT_EQ(rows(row), c.rows);
        EXPECT_EQ(grid->rowsFor(c.children, c.width), int(c.rows.size()));
        const Rect first = row->child(0)->get<RectTransform>()->canvasRect();
        EXPECT_FLOAT_EQ(first.w, 104) << "children take the cell's size";
        const Rect area = row->get<RectTransform>()->canvasRect();
        for (SceneObject* cell : row->children()) {
            const Rect r = cell->get<RectTransform>()->canvasRect();
            // At width 50 a cell is wider than its row, so it cannot fit and just gets a row to
            // itself.
            if (c.width >= 104) {
                EXPECT_TRUE(r.x >= area.x && r.x + r.w <= area.x + area.w + 0.01f) << "every cell fits";
            }
        }
        row->setActive(false);
    }
}

TEST_F(WrapAndClip, AWindowCutsThePointerAndCullsChildrenOutsideIt) {
    SceneObject* window = box("Window", 100, 100, 400, 400);
    window->add<RectClip>();
    int inside = 0, outside = 0;
    button("Inside", 100, 100, 200, 200, &inside, window);
    button("Outside", 500, 100, 200, 200, &outside, window);
    SceneObject* over = box("Overhang", 300, 100, 300, 200, window);
    engine.frame();
    tap(centre(window->child(1)));
    EXPECT_EQ(outside, 0) << "no taps outside the window";
    tap(centre(window->child(0)));
    EXPECT_EQ(inside, 1);
    const Rect r = over->get<RectTransform>()->screenRect();
    // Both probes lie 5 in from a top corner of the overhang: this one past the window's edge, the
    // next one inside it.
    EXPECT_EQ(raycastUi(engine, {r.x + r.w - 5, r.y + 5}).element, nullptr) << "the overhang is cut";
    EXPECT_EQ(raycastUi(engine, {r.x + 5, r.y + 5}).element, over);
}
