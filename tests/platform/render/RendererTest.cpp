/*
 * Checks what a sprite renderer puts on screen and when it bothers to redraw. Tests change
 * sprites, the camera or overlays, let a frame be composed, then read single pixels and the
 * compose counter. In the default 40x40 frame the world origin falls at pixel (20, 20), and one
 * world unit is 10 pixels, with y pointing up in the world and down on screen. The probed pixels
 * follow from those numbers, so a change to the fixture's camera or frame size would move them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/RenderTestScene.hpp"

using namespace platform;
using namespace testsupport;

namespace {

struct RendererTest : RenderTestScene {};

// Left half red, right half blue, 10x10: shows which way the sprite faces.
std::shared_ptr<Image> leftRightImage() {
    // Centred in the frame, the picture covers columns 15 to 24: red in 15 to 19, blue in 20 to
    // 24.
    auto image = solidImage(10, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) image->setPixel(x, y, kBlue);
    return image;
}

// Paints one pixel and remembers the order it was called in.
class Dot : public RenderOverlay {
   public:
    // Keeps a reference to the caller's list, so the list must outlive the dot.
    Dot(std::vector<std::string>& calls, std::string name, Image::Rgba colour)
        : calls_(calls), name_(std::move(name)), colour_(colour) {}
    // Logs its name with the frame size it was given, then fills the single pixel (20, 20). Two
    // dots thus paint the same spot, and the one drawn later is the one that shows.
    void drawOverlay(cairo_t* cr, int width, int height) override {
        calls_.push_back(name_ + " " + std::to_string(width) + "x" + std::to_string(height));
        cairo_set_source_rgba(cr, colour_.r / 255.0, colour_.g / 255.0, colour_.b / 255.0, colour_.a / 255.0);
        cairo_rectangle(cr, 20, 20, 1, 1);
        cairo_fill(cr);
    }

   private:
    // Shared between the dots of a test, so the order of the entries is the order of drawing
    // across overlays.
    std::vector<std::string>& calls_;
    std::string name_;
    Image::Rgba colour_;
};

}  // namespace

TEST_F(RendererTest, AStillSceneIsNotComposedAgainAndAMoveIs) {
    SpriteRenderer* r = addSprite("Box", solidImage(4, 4, kRed), {0, 0});
    engine.frame();
    // Counted after the first frame, which has to compose. The two frames that follow change
    // nothing and must leave the count alone.
    const auto composed = renderer.composeCount();
    engine.frame();
    engine.frame();
    EXPECT_EQ(renderer.composeCount(), composed);

    r->object()->setLocalPosition(Vec2{1, 0});
    engine.frame();
    EXPECT_EQ(renderer.composeCount(), composed + 1);
    // One unit to the right is 10 pixels, so the box moves from column 20 to column 30. The black
    // check at the old place shows that the previous picture was cleared.
    EXPECT_EQ(renderer.frame().pixel(30, 20), kRed);
    EXPECT_EQ(renderer.frame().pixel(20, 20), kBlack);

    // Nothing has changed since the last frame, yet a forced compose must still count.
    renderer.forceCompose();
    EXPECT_EQ(renderer.composeCount(), composed + 2);
}

TEST_F(RendererTest, EveryVisibleChangeRecomposes) {
    SpriteRenderer* r = addSprite("Box", solidImage(4, 4, kRed), {0, 0});
    struct Case {
        const char* what;
        void (*change)(SpriteRenderer&);
        Image::Rgba centre;
    };
    // The cases run in order on one sprite and build on each other: enabling is a change only
    // because the case before disabled it. The tint {0, 1, 1, 1} removes red, so the red box turns
    // black. It stays in force for the last case, where green passes through it unchanged.
    const Case cases[] = {
        {"disabled", [](SpriteRenderer& s) { s.setEnabled(false); }, kBlack},
        {"enabled", [](SpriteRenderer& s) { s.setEnabled(true); }, kRed},
        {"object hidden", [](SpriteRenderer& s) { s.object()->setActive(false); }, kBlack},
        {"object shown", [](SpriteRenderer& s) { s.object()->setActive(true); }, kRed},
        {"tinted",
         [](SpriteRenderer& s) {
             s.setColor({0, 1, 1, 1});
         },
         kBlack},
        {"sprite swapped", [](SpriteRenderer& s) { s.setSprite(centredSprite(solidImage(4, 4, kGreen))); },
         kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto composed = renderer.composeCount();
        c.change(*r);
        EXPECT_EQ(pixelAt(20, 20), c.centre);
        // Exactly one more: no count would mean the change was missed, two that the scene was
        // drawn twice for one change.
        EXPECT_EQ(renderer.composeCount(), composed + 1);
    }
}

TEST_F(RendererTest, TransformFlipsAndScaleShowOnScreen) {
    struct Probe {
        int x, y;
        Image::Rgba colour;
    };
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        bool flipX;
        Probe a, b;
    };
    // Probes 16 and 23 lie one pixel inside the edges and mirror each other (16 + 23 = 39), so a
    // flip swaps their colours. A quarter turn counter-clockwise takes the left side to the
    // bottom, which is the larger y on screen. At twice the size the picture covers columns 10 to
    // 29; probes 8 and 31 leave one column on either side for softening.
    const Case cases[] = {
        {"as drawn", {1, 1, 1}, 0, false, {16, 20, kRed}, {23, 20, kBlue}},
        {"flipX", {1, 1, 1}, 0, true, {16, 20, kBlue}, {23, 20, kRed}},
        {"negative x scale", {-1, 1, 1}, 0, false, {16, 20, kBlue}, {23, 20, kRed}},
        {"flipX and negative scale cancel", {-1, 1, 1}, 0, true, {16, 20, kRed}, {23, 20, kBlue}},
        {"half a turn", {1, 1, 1}, 180, false, {16, 20, kBlue}, {23, 20, kRed}},
        {"a quarter turn counter-clockwise puts the left half at the bottom",
         {1, 1, 1},
         90,
         false,
         {20, 23, kRed},
         {20, 16, kBlue}},
        {"twice the size", {2, 2, 1}, 0, false, {11, 20, kRed}, {28, 20, kBlue}},
        // 20 pixels wide; the filter may soften one pixel beyond the edge, no more.
        {"twice the size ends 10 pixels from the centre",
         {2, 2, 1},
         0,
         false,
         {8, 20, kBlack},
         {31, 20, kBlack}},
    };
    SpriteRenderer* r = addSprite("Face", leftRightImage(), {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scale, rotation and flip are all set in each round, so nothing carries over from the
        // case before on the shared sprite.
        r->object()->setLocalScale(c.scale);
        r->object()->setRotation(c.rotation);
        r->setFlipX(c.flipX);
        EXPECT_EQ(pixelAt(c.a.x, c.a.y), c.a.colour);
        EXPECT_EQ(pixelAt(c.b.x, c.b.y), c.b.colour);
    }
}

TEST_F(RendererTest, TintMultipliesColourAndAlpha) {
    SpriteRenderer* r = addSprite("Box", solidImage(4, 4, {200, 100, 50, 255}), {0, 0});
    r->setColor({0.5f, 1, 0, 1});
    // Each channel is multiplied by its tint: 200 * 0.5 = 100, 100 * 1 = 100, 50 * 0 = 0.
    EXPECT_EQ(pixelAt(20, 20), (Image::Rgba{100, 100, 0, 255}));
    r->setColor({1, 1, 1, 0.5f});  // over black
    const Image::Rgba half = pixelAt(20, 20);
    // Half of 200 and 100 over black is 100 and 50. One step either way is allowed because 0.5
    // falls between two 8-bit alpha values (127.5).
    EXPECT_NEAR(half.r, 100, 1);
    EXPECT_NEAR(half.g, 50, 1);
}

TEST_F(RendererTest, OverlaysDrawOverTheWorldInRegistrationOrder) {
    addSprite("Box", solidImage(4, 4, kRed), {0, 0});
    std::vector<std::string> calls;
    Dot first(calls, "first", kGreen), second(calls, "second", kBlue);
    renderer.addOverlay(&first);
    renderer.addOverlay(&second);
    EXPECT_EQ(pixelAt(20, 20), kBlue);
    EXPECT_EQ(pixelAt(19, 20), kRed);
    // Two entries after two pixel reads: the second read found nothing changed and drew no overlay
    // again. This is checked before removeOverlay, whose redraw adds another entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 40x40", "second 40x40"}));
    renderer.removeOverlay(&second);
    EXPECT_EQ(pixelAt(20, 20), kGreen);
}

TEST_F(RendererTest, FrameSizeFollowsTheOwnerAndTheCameraSeesIt) {
    addSprite("Box", solidImage(10, 10, kRed), {0, 0});
    // Ten pixels per unit remain and the centre moves to column 40. The box covers columns 35 to
    // 44, so 46 is black, and world x 2 lands at 40 + 2 * 10 = 60.
    renderer.setFrameSize(80, 40);  // wider: the same height in world units, more width
    engine.frame();
    ASSERT_EQ(renderer.frame().width(), 80);
    EXPECT_EQ(camera->pixelWidth(), 80);
    EXPECT_EQ(renderer.frame().pixel(40, 20), kRed);
    EXPECT_EQ(renderer.frame().pixel(46, 20), kBlack);
    EXPECT_EQ(camera->worldToScreen({2, 0}).x, 60);
}

TEST_F(RendererTest, WithoutAMainCameraTheFrameIsBlack) {
    addSprite("Box", solidImage(10, 10, kRed), {0, 0});
    // The camera object stays in the scene and only its tag changes, so it is the tag that makes
    // it the main camera.
    camera->object()->setTag("Untagged");
    EXPECT_EQ(pixelAt(20, 20), kBlack);
}

// What lies under an opaque picture covering the frame is not drawn; every way the picture can let
// something through keeps it drawn.
TEST_F(RendererTest, OnlyAPictureThatHidesTheWholeFrameHidesWhatIsUnderIt) {
    struct Case {
        const char* what;
        int hole;  // a transparent pixel at (hole, hole) of the cover, or -1
        float alpha, rotation;
        Vec2 at;
        bool redAtCorner, redAtCentre;  // whether what lies under shows
    };
    // The cover is as large as the frame, so any shift or turn exposes something. Half a unit is 5
    // pixels, which bares columns 0 to 4 and with them corner (0, 0). Turned by 30 degrees it
    // still covers the centre but no longer reaches the corners.
    const Case cases[] = {
        {"opaque over the frame", -1, 1, 0, {0, 0}, false, false},
        {"with a hole", 20, 1, 0, {0, 0}, false, true},
        {"half see-through", -1, 0.5f, 0, {0, 0}, true, true},
        {"moved off a corner", -1, 1, 0, {0.5f, 0}, true, false},
        {"turned", -1, 1, 30, {0, 0}, true, false},
    };
    Image written = *solidImage(2, 2, kBlue);
    written.findOpaque();
    ASSERT_TRUE(written.opaque());
    // A write must drop the answer that findOpaque stored; only another findOpaque can set it
    // again.
    written.setPixel(0, 0, kRed);
    EXPECT_FALSE(written.opaque()) << "a write may have brought transparency";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* under = addSprite("Under", solidImage(40, 40, kRed), {0, 0}, "Background");
        auto picture = solidImage(40, 40, kBlue);
        if (c.hole >= 0) picture->setPixel(c.hole, c.hole, {0, 0, 0, 0});
        // Comes after the hole is punched, since setPixel discards an earlier answer.
        picture->findOpaque();
        ASSERT_EQ(picture->opaque(), c.hole < 0);
        SpriteRenderer* cover = addSprite("Cover", picture, c.at);
        cover->setColor({1, 1, 1, c.alpha});
        cover->object()->setRotation(c.rotation);
        EXPECT_EQ(pixelAt(0, 0).r > 0, c.redAtCorner);
        EXPECT_EQ(pixelAt(20, 20).r > 0, c.redAtCentre);
        // Two points are added because either may lack the cover: the hole is at (20, 20), and the
        // turned cover misses (39, 39).
        EXPECT_GT(pixelAt(20, 20).b + pixelAt(39, 39).b, 0) << "the cover itself is drawn";
        // Both sprites go before the next case, or an old cover would hide what that case
        // examines.
        scene->destroy(under->object());
        scene->destroy(cover->object());
    }
}
