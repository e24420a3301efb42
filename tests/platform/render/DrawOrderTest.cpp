/*
 * Checks which sprite ends up on top, either from the centre pixel of a rendered frame or from the
 * names in the sorted draw list. That list runs from the bottom sprite to the top one, so a later
 * name covers an earlier one. The expectations rest on the layers' order from the bottom:
 * Background, Body, Default, Tops, Hair, UI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/DrawGroup.hpp"
#include "platform/render/DrawList.hpp"
#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

struct DrawOrderTest : RenderTestScene {
    // Asks for the sorted list anew at each call, so a test can change groups or visibility and
    // compare again without rendering.
    std::vector<std::string> drawnNames() {
        std::vector<std::string> names;
        for (const DrawItem& item : sortedDrawList(engine).items)
            names.push_back(item.renderer->object()->name());
        return names;
    }
};

struct OverlapCase {
    const char* what;
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    // kRed means the first sprite wins, kBlue the second.
    Image::Rgba onTop;
};

}  // namespace

// "first" (red) is created before "second" (blue); both cover the centre pixel.
TEST_F(DrawOrderTest, LayerThenOrderThenCreationDecidesWhatIsOnTop) {
    // Creation order alone would leave blue on top, so each red result shows that layer or order
    // was compared first. For example, Tops at -5 still covers Body at 50, because orders only
    // count within one layer.
    const OverlapCase cases[] = {
        {"a later layer beats creation order", "Tops", 0, "Body", 0, kRed},
        {"a later layer beats a higher order", "Tops", -5, "Body", 50, kRed},
        {"a higher order wins within a layer", "Body", 5, "Body", 1, kRed},
        {"later creation wins a tie", "Hair", 3, "Hair", 3, kBlue},
        {"an unknown layer sorts as Default, above Body", "NoSuchLayer", 0, "Body", 0, kRed},
        {"an unknown layer sorts as Default, below Tops", "NoSuchLayer", 0, "Tops", 0, kBlue},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* first =
            addSprite("first", solidImage(10, 10, kRed), {0, 0}, c.firstLayer, c.firstOrder);
        SpriteRenderer* second =
            addSprite("second", solidImage(10, 10, kBlue), {0, 0}, c.secondLayer, c.secondOrder);
        EXPECT_EQ(pixelAt(20, 20), c.onTop);
        // Both sprites go before the next case, or this pair would still compete for the centre
        // pixel.
        scene->destroy(first->object());
        scene->destroy(second->object());
    }
}

TEST_F(DrawOrderTest, DrawGroupsSortTheirSubtreeAsOneUnit) {
    addSprite("Back", solidImage(2, 2, kRed), {0, 0}, "Body", 0);
    SceneObject* group = scene->create("Group");
    auto* outer = group->add<DrawGroup>();
    // The group sits at Body 1, between Back at Body 0 and Middle at Body 2, while its sprites'
    // own layers, Hair and Background, would place them outside that gap.
    outer->setSortingLayer("Body");
    outer->setSortingOrder(1);
    addSprite("G1", solidImage(2, 2, kRed), {0, 0}, "Hair", 9, group);
    addSprite("G2", solidImage(2, 2, kRed), {0, 0}, "Background", 0, group);
    SceneObject* nested = scene->create("Inner", group);
    auto* inner = nested->add<DrawGroup>();
    // Within the outer group the inner one counts as a single Hair entry: above G2 on Background
    // and below G1 at Hair 9, whatever layer I1 has itself.
    inner->setSortingLayer("Hair");
    addSprite("I1", solidImage(2, 2, kRed), {0, 0}, "Background", 5, nested);
    addSprite("Middle", solidImage(2, 2, kRed), {0, 0}, "Body", 2);

    struct Case {
        const char* what;
        bool outerOn, innerOn;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both groups", true, true, {"Back", "G2", "I1", "G1", "Middle"}},
        {"no groups", false, false, {"G2", "I1", "Back", "Middle", "G1"}},
        {"only the inner group", false, true, {"G2", "Back", "Middle", "I1", "G1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both switches are set in each case, so nothing carries over from the case before. A
        // disabled group leaves its sprites to sort by their own layers, or by the next enabled
        // group above them.
        outer->setEnabled(c.outerOn);
        inner->setEnabled(c.innerOn);
        EXPECT_EQ(drawnNames(), c.expected);
    }
}

TEST_F(DrawOrderTest, NothingOutsideAGroupComesBetweenItsSprites) {
    SceneObject* group = scene->create("Group");
    group->add<DrawGroup>()->setSortingLayer("Body");
    addSprite("Hat", solidImage(10, 10, kRed), {0, 0}, "Hair", 0, group);
    addSprite("Jacket", solidImage(10, 10, kBlue), {0, 0}, "Tops", 0);
    // The hat alone would be above the jacket; in a Body group, the whole group is below it.
    EXPECT_EQ(pixelAt(20, 20), kBlue);
    // Only the group's layer changes here; the hat stays on Hair, yet it rises above the jacket.
    group->get<DrawGroup>()->setSortingLayer("UI");
    EXPECT_EQ(pixelAt(20, 20), kRed);
}

TEST_F(DrawOrderTest, HiddenAndDisabledSpritesAreNotInTheList) {
    SpriteRenderer* shown = addSprite("Shown", solidImage(2, 2, kRed), {0, 0});
    SpriteRenderer* off = addSprite("Disabled", solidImage(2, 2, kRed), {0, 0});
    SpriteRenderer* inactive = addSprite("Inactive", solidImage(2, 2, kRed), {0, 0});
    SpriteRenderer* empty = addSprite("NoImage", solidImage(2, 2, kRed), {0, 0});
    // Three separate ways to drop out of the list: a disabled component, an inactive object and a
    // sprite without an image.
    off->setEnabled(false);
    inactive->object()->setActive(false);
    empty->setSprite({});
    EXPECT_EQ(drawnNames(), std::vector<std::string>{"Shown"});
    EXPECT_TRUE(shown->drawn());
}
