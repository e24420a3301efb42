/*
 * Places two overlapping sprites with pointer areas in a test scene and checks which one
 * pickWorldObject returns for a world point. SetUp runs the base fixture first and then build(),
 * which leaves one back panel and one ring and points the two fields at them. The first test
 * rebuilds that pair for each table row, applies the row's setup and picks once. The second keeps
 * one ring and alters it step by step, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/PointerArea.hpp"
#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

// A 4x4-unit back panel around the origin and, in front of it, a 1x1-unit ring whose centre
// (0.4 units across) is transparent.
struct PointerAreaTest : RenderTestScene {
    SpriteRenderer* back = nullptr;
    SpriteRenderer* ring = nullptr;

    void build() {
        // Walks a copy of the root list, so that destroying objects cannot disturb the iteration.
        // The camera's object is spared because the base fixture made it and build() does not.
        for (SceneObject* root : std::vector<SceneObject*>(scene->roots()))
            if (root != camera->object()) scene->destroy(root);
        back = addSprite("Back", solidImage(40, 40, kRed), {0, 0}, "Body");
        back->object()->add<PointerArea>();
        auto ringImage = solidImage(10, 10, kBlue);
        // At ten pixels per unit, pixels 3 to 6 cover -0.2 to 0.2, so (0, 0) falls in the hole
        // while (0.4, 0.4) lands on opaque blue.
        for (int y = 3; y < 7; ++y)
            for (int x = 3; x < 7; ++x) ringImage->setPixel(x, y, {0, 0, 0, 0});
        ring = addSprite("Ring", ringImage, {0, 0}, "Tops");
        ring->object()->add<PointerArea>();
    }
    void SetUp() override {
        RenderTestScene::SetUp();
        build();
    }
    std::string pick(Vec2 world) {
        SceneObject* o = pickWorldObject(engine, world);
        return o ? o->name() : "nothing";
    }
    PointerArea& ringArea() { return *ring->object()->get<PointerArea>(); }
};

}  // namespace

TEST_F(PointerAreaTest, TheFrontmostShapeUnderThePointWins) {
    struct Case {
        const char* what;
        void (*setup)(PointerAreaTest&);
        Vec2 point;
        const char* expected;
    };
    auto none = [](PointerAreaTest&) {};
    const Case cases[] = {
        {"on the ring", none, {0.4f, 0.4f}, "Ring"},
        {"through the ring's transparent centre", none, {0, 0}, "Back"},
        {"beside the ring", none, {0.8f, 0}, "Back"},
        {"outside everything", none, {3, 0}, "nothing"},
        {"the ring drawn behind",
         [](PointerAreaTest& t) { t.ring->setSortingLayer("Background"); },
         {0.4f, 0.4f},
         "Back"},
        {"the ring drawn behind in order",
         [](PointerAreaTest& t) {
             t.ring->setSortingLayer("Body");
             t.ring->setSortingOrder(-1);
         },
         {0.4f, 0.4f},
         "Back"},
        {"the ring hidden",
         [](PointerAreaTest& t) { t.ring->object()->setActive(false); },
         {0.4f, 0.4f},
         "Back"},
        {"the ring's sprite disabled",
         [](PointerAreaTest& t) { t.ring->setEnabled(false); },
         {0.4f, 0.4f},
         "Back"},
        {"the ring's area disabled",
         [](PointerAreaTest& t) { t.ringArea().setEnabled(false); },
         {0.4f, 0.4f},
         "Back"},
        {"a rectangle-only ring catches its centre",
         [](PointerAreaTest& t) { t.ringArea().setRectangleOnly(true); },
         {0, 0},
         "Ring"},
        {"a sprite without an area neither catches nor blocks",
         [](PointerAreaTest& t) {
             t.addSprite("Cover", solidImage(10, 10, kBlue), {0.4f, 0.4f}, "UI");
         },
         {0.4f, 0.4f},
         "Ring"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces both sprites, so a layer, flag or extra cover set by the previous row cannot
        // leak into this one.
        build();
        c.setup(*this);
        EXPECT_EQ(pick(c.point), c.expected);
    }
}

TEST_F(PointerAreaTest, TheShapeFollowsTheTransformFlipAndThreshold) {
    // Left half opaque, right half clear; 2x2 units with its pivot at (1, 0), so it spans x 0..2.
    auto half = solidImage(10, 10, kBlue);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) half->setPixel(x, y, {0, 0, 0, 0});
    ring->setSprite(centredSprite(half));
    ring->object()->setLocalPosition(Vec2{1, 0});
    ring->object()->setLocalScale({2, 2, 1});
    // The y of 0.9 lies outside an unscaled ring, which reaches only 0.5, so this hit also proves
    // that the scale is applied.
    EXPECT_EQ(pick({0.5f, 0.9f}), "Ring");
    EXPECT_EQ(pick({1.5f, 0}), "Back");
    ring->setFlipX(true);
    EXPECT_EQ(pick({0.5f, 0.9f}), "Back");
    EXPECT_EQ(pick({1.5f, 0}), "Ring");
    ring->object()->setRotation(90);  // flipped, the opaque half faced right; a quarter turn points it up
    EXPECT_EQ(pick({1, 0.5f}), "Ring");
    EXPECT_EQ(pick({1, -0.5f}), "Back");

    ring->object()->setRotation(0);
    ring->setSprite(centredSprite(solidImage(10, 10, {0, 0, 255, 40})));  // alpha about 0.16
    // Hits under the threshold the area starts with; raising it to 0.5 puts the same pixel below
    // it, and the pick falls through to the panel.
    EXPECT_EQ(pick({1, 0}), "Ring");
    ringArea().setAlphaThreshold(0.5f);
    EXPECT_EQ(pick({1, 0}), "Back");
}
