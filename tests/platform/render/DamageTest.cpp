// A frame that redraws only its damage must show what a whole redraw of the same scene shows: each
// change below is drawn through the damage, then the same scene is drawn whole and the two frames
// are compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Damage.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"

using namespace platform;

namespace {

// Diagonal bands of two colours with a soft alpha edge, so a sprite drawn at the wrong place,
// the wrong way round or in another order shows.
std::shared_ptr<Image> bands(int w, int h, Image::Rgba a, Image::Rgba b) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Along a row the colour changes every 5 pixels: in row 0, x = 0 to 4 give b and x = 5
            // to 9 give a. Each row down shifts the bands by 2 pixels, which makes them slant.
            Image::Rgba c = ((x + 2 * y) / 5) % 2 ? a : b;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c.a = 128;
            image->setPixel(x, y, c);
        }
    return image;
}

std::shared_ptr<Image> greys(int w, int h) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 at the left to 255 at the right, so a gradient map is used over its
            // whole length; at width 24, x = 1 gives 11. The max keeps an image one pixel wide
            // from dividing by zero.
            const auto v = std::uint8_t((x * 255) / std::max(1, w - 1));
            image->setPixel(x, y, {v, v, v, 255});
        }
    return image;
}

Sprite centred(std::shared_ptr<const Image> image) {
    // The pivot has to be worked out before the image pointer is moved into the sprite.
    const Vec2 pivot{image->width() / 2.f, image->height() / 2.f};
    return Sprite{std::move(image), pivot, 10, "test"};
}

constexpr Image::Rgba kRed{230, 30, 40, 255}, kBlue{20, 40, 220, 255}, kGreen{30, 200, 60, 255},
    kYellow{240, 220, 20, 255}, kWhite{250, 250, 250, 255};

// A 120 x 160 frame: world (0, 0) at its centre, 10 pixels a unit; a canvas over it at one frame
// pixel a canvas unit.
struct DamageTest : ::testing::Test {
    // The engine is declared first because ui is built from it; members are destroyed in reverse,
    // so it also goes last.
    Engine engine;
    Renderer renderer{120, 160};
    UiRenderer ui{engine};
    Scene* scene = nullptr;
    SceneObject* canvas = nullptr;

    SpriteRenderer *back = nullptr, *body = nullptr, *top = nullptr, *dyed = nullptr, *cut = nullptr;
    SpriteMask* mask = nullptr;
    std::shared_ptr<Material> dye;
    Label* label = nullptr;
    UiImage *panel = nullptr, *badge = nullptr, *paged = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        // The layers are listed from back to front.
        SortingLayers::of(engine).set({"Background", "Body", "Default", "Tops"});
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        SceneObject* eye = scene->create("Main Camera");
        eye->setTag("MainCamera");
        Camera* camera = eye->add<Camera>();
        // 160 pixels over 2 x 8 units of height give the 10 pixels a unit that the sprites also
        // use, so they are drawn at their own size.
        camera->setOrthographicSize(8);
        camera->setBackgroundColor({0.1f, 0.1f, 0.15f, 1});
        engine.addSystem(&renderer);
        renderer.addOverlay(&ui);
        buildWorld();
        buildInterface();
        // Draws the scene once, so that a test's first change has an earlier frame to be compared
        // with.
        engine.frame();
    }
    // The engine and the renderer are given plain pointers here, and ui and the renderer are
    // destroyed before the engine, so both are taken out first.
    void TearDown() override {
        renderer.removeOverlay(&ui);
        engine.removeSystem(&renderer);
    }

    SpriteRenderer* sprite(const std::string& name, std::shared_ptr<const Image> image, Vec2 at,
                           const std::string& layer, int order = 0) {
        SceneObject* o = scene->create(name);
        o->setLocalPosition(at);
        auto* r = o->add<SpriteRenderer>();
        r->setSprite(centred(std::move(image)));
        r->setSortingLayer(layer);
        r->setSortingOrder(order);
        return r;
    }

    // The sprites overlap so that a wrong drawing order shows: Body spans x from -2.5 to 0.5 and
    // Top from -0.8 to 1.8, at heights they share.
    void buildWorld() {
        back = sprite("Back", bands(100, 140, kWhite, kBlue), {0, 0}, "Background");
        body = sprite("Body", bands(30, 50, kRed, kYellow), {-1, 1}, "Body");
        top = sprite("Top", bands(26, 20, kGreen, kRed), {0.5f, 1.5f}, "Tops");
        dyed = sprite("Dyed", greys(24, 16), {-1.5f, -2.5f}, "Default");
        dye = Material::create("Dye", ShaderKind::GradientMap);
        dye->setTexture(kGradientMapTexture,
                        makeGradientMap({{0, {0.2f, 0, 0.4f, 1}}, {255, {1, 0.8f, 0.6f, 1}}}));
        dyed->setMaterial(dye);
        // Cut spans 3 x 3 units and the mask 1.6 x 1.6 units within it, so both the part inside
        // the mask and the part outside it have pixels to show.
        cut = sprite("Cut", bands(30, 30, kYellow, kGreen), {2, -4}, "Default", 1);
        cut->setMaskInteraction(MaskInteraction::VisibleInsideMask);
        SceneObject* m = scene->create("Mask");
        m->setLocalPosition(Vec2{2.5f, -4.5f});
        mask = m->add<SpriteMask>();
        mask->setSprite(centred(bands(16, 16, kWhite, kWhite)));
    }

    // The rectangle is given from the parent's top left corner with y downwards. Anchors and pivot
    // sit at that corner, where UI positions grow upwards, hence the minus sign: the badge at {90,
    // 6, 20, 20} gets the position (90, -6) and covers rows 6 to 26.
    SceneObject* element(const std::string& name, SceneObject* parent, Rect r) {
        SceneObject* o = scene->create(name, parent);
        auto* rect = o->add<RectTransform>();
        rect->setAnchors({0, 1}, {0, 1});
        rect->setPivot({0, 1});
        rect->setAnchoredPosition({r.x, -r.y});
        rect->setSizeDelta({r.w, r.h});
        return o;
    }

    void buildInterface() {
        canvas = scene->create("Canvas");
        canvas->add<Canvas>()->setReferenceResolution({120, 160});
        canvas->add<RectTransform>();
        SceneObject* p = element("Panel", canvas, {4, 110, 112, 46});
        panel = p->add<UiImage>();
        panel->setColor(Color::bytes(240, 230, 250, 220));
        label = element("Title", p, {6, 4, 60, 16})->add<Label>();
        label->setFontSize(12);
        label->setText("Wardrobe");
        SceneObject* b = element("Button", p, {74, 4, 30, 16});
        b->add<UiImage>()->setColor(Color::bytes(90, 160, 220));
        button = b->add<Button>();
        badge = element("Badge", canvas, {90, 6, 20, 20})->add<UiImage>();
        badge->setSprite(centred(bands(20, 20, kRed, kWhite)));
        // The page inside starts at x = 40 and is 40 wide, while the window is only 60 wide, so
        // its right half is clipped away from the start.
        SceneObject* window = element("Window", p, {6, 24, 60, 18});
        window->add<RectClip>();
        paged = element("Page", window, {40, 2, 40, 14})->add<UiImage>();
        paged->setSprite(centred(bands(40, 14, kGreen, kYellow)));
    }

    static RectTransform* rectOf(Behaviour* b) { return b->object()->get<RectTransform>(); }
};

// The changes pile up on one scene and the cases run in order. Some depend on an earlier one:
// "shown" undoes "hidden", and "button lit" undoes "button dark".
TEST_F(DamageTest, ADamagedFrameEqualsTheWholeFrame) {
    struct Case {
        const char* what;
        std::function<void(DamageTest&)> change;
    };
    const Case cases[] = {
        {"sprite image swapped",
         [](DamageTest& t) { t.top->setSprite(centred(bands(18, 24, kBlue, kYellow))); }},
        {"tint",
         [](DamageTest& t) {
             t.body->setColor({1, 0.5f, 0.5f, 0.8f});
         }},
        {"shared material's strip",
         [](DamageTest& t) {
             // Only the material is touched, not the sprite that uses it, so the change has to be
             // noticed through the material.
             t.dye->setTexture(kGradientMapTexture,
                               makeGradientMap({{0, {0, 0.3f, 0, 1}}, {255, {0.9f, 1, 0.2f, 1}}}));
         }},
        {"material swapped", [](DamageTest& t) { t.dyed->setMaterial(Material::create("Plain")); }},
        {"moved",
         [](DamageTest& t) {
             t.top->object()->setLocalPosition(Vec2{-2.3f, 3.1f});
         }},
        {"flipped", [](DamageTest& t) { t.body->setFlipX(true); }},
        {"turned", [](DamageTest& t) { t.top->object()->setRotation(30); }},
        {"order: behind the body",
         [](DamageTest& t) { t.top->setSortingLayer("Background"), t.top->setSortingOrder(5); }},
        {"order: the body in front",
         [](DamageTest& t) { t.body->setSortingLayer("Tops"), t.body->setSortingOrder(9); }},
        {"order within a layer", [](DamageTest& t) { t.top->setSortingOrder(-3); }},
        {"hidden", [](DamageTest& t) { t.body->object()->setActive(false); }},
        {"shown", [](DamageTest& t) { t.body->object()->setActive(true); }},
        {"drawing off", [](DamageTest& t) { t.dyed->setEnabled(false); }},
        {"mask moved",
         [](DamageTest& t) {
             t.mask->object()->setLocalPosition(Vec2{1.2f, -3.9f});
         }},
        {"mask hidden", [](DamageTest& t) { t.mask->object()->setActive(false); }},
        {"mask shown", [](DamageTest& t) { t.mask->object()->setActive(true); }},
        {"outside the mask",
         [](DamageTest& t) { t.cut->setMaskInteraction(MaskInteraction::VisibleOutsideMask); }},
        {"label text", [](DamageTest& t) { t.label->setText("Wardrobe of many long things"); }},
        {"label shorter", [](DamageTest& t) { t.label->setText("Hi"); }},
        {"label colour",
         [](DamageTest& t) {
             t.label->setColor({0.8f, 0.1f, 0.1f, 1});
         }},
        {"UI image hidden", [](DamageTest& t) { t.badge->object()->setActive(false); }},
        {"UI image shown", [](DamageTest& t) { t.badge->object()->setActive(true); }},
        {"UI image moved",
         [](DamageTest& t) {
             // The badge goes from columns 90 to 110, rows 6 to 26, to columns 70 to 90, rows 30
             // to 50. The two places do not overlap, so both the place it left and the new one
             // must be redrawn.
             rectOf(t.badge)->setAnchoredPosition({70, -30});
         }},
        {"button dark", [](DamageTest& t) { t.button->setInteractable(false); }},
        {"button lit", [](DamageTest& t) { t.button->setInteractable(true); }},
        {"panel colour", [](DamageTest& t) { t.panel->setColor(Color::bytes(200, 250, 210, 255)); }},
        {"child of a clipping window slides",
         [](DamageTest& t) {
             // The page now spans -12 to 28 within the window, so its left 12 pixels are clipped
             // where its right part was before.
             rectOf(t.paged)->setAnchoredPosition({-12, -2});
         }},
        {"clipping window moves",
         [](DamageTest& t) {
             // Moves the parent that clips, while the page keeps its own position within it.
             rectOf(t.paged->object()->parent()->get<RectClip>())->setAnchoredPosition({30, -22});
         }},
        {"UI scaled",
         [](DamageTest& t) {
             t.badge->object()->setLocalScale(Vec3{0.7f, 1.3f, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        engine.frame();
        // If the frame had been drawn whole, the comparison below would pass without testing the
        // damage at all.
        ASSERT_FALSE(renderer.lastDamage().whole()) << "the change was drawn whole, not through its damage";
        ASSERT_FALSE(renderer.lastDamage().empty()) << "the change damaged nothing";
        // This has to be a copy, because forceCompose redraws the renderer's frame and the
        // reference taken after it shows the new contents.
        const Image damaged = renderer.frame();
        renderer.forceCompose();
        const Image& whole = renderer.frame();
        int off = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                // A pixel packs four 8-bit channels into 32 bits, and the shift takes them out one
                // by one. Channels may differ by 1, which leaves room for rounding.
                const std::uint32_t a = damaged.row(y)[x], b = whole.row(y)[x];
                for (int shift = 0; shift < 32; shift += 8)
                    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1) {
                        // The first differing pixel is kept for the message, and the break counts
                        // a pixel once however many of its channels differ.
                        if (off++ == 0) firstX = x, firstY = y;
                        break;
                    }
            }
        EXPECT_EQ(off, 0) << "pixels differ from the whole redraw, the first at (" << firstX << ", " << firstY
                          << ")";
    }
}

// These changes affect the frame as a whole and not single items in it, so the renderer must
// report whole damage. As above, the cases run on one scene without a reset.
TEST_F(DamageTest, WhatCannotBeComparedIsDrawnWhole) {
    struct Case {
        const char* what;
        std::function<void(DamageTest&)> change;
    };
    const Case cases[] = {
        {"frame resized", [](DamageTest& t) { t.renderer.setFrameSize(100, 160); }},
        {"camera moved",
         [](DamageTest& t) {
             Camera::main(t.engine)->object()->setLocalPosition(Vec2{1, 0});
         }},
        {"background colour",
         [](DamageTest& t) {
             Camera::main(t.engine)->setBackgroundColor({0.3f, 0, 0, 1});
         }},
        {"drawing layers renamed",
         [](DamageTest& t) {
             SortingLayers::of(t.engine).set({"Tops", "Body", "Default"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        engine.frame();
        EXPECT_TRUE(renderer.lastDamage().whole());
    }
}

TEST_F(DamageTest, AChangeDamagesOnlyAroundWhatChanged) {
    // The badge sits in the top right corner; its tint damages that corner and nothing of the world.
    badge->setColor({0.5f, 1, 1, 1});
    engine.frame();
    const Damage& damage = renderer.lastDamage();
    ASSERT_FALSE(damage.whole());
    // The badge covers columns 90 to 110 and rows 6 to 26, so this box lies wholly inside it; the
    // next one is over the world's left part.
    EXPECT_TRUE(damage.touches({95, 10, 105, 20}));
    EXPECT_FALSE(damage.touches({10, 60, 30, 80}));
    // The badge is 400 of 19200 pixels, about 2 percent, so the limit of 5 percent leaves room for
    // a margin round it but not for a much larger area.
    EXPECT_LT(damage.share(), 0.05);
}

// Compares two lists of records directly, without a scene, and checks which boxes end up damaged.
TEST(SequenceDiffTest, DamagesWhatCameWentChangedOrMoved) {
    struct Rec {
        // The key is an address that says which item a record stands for, so an item can be
        // recognised at another place in the list.
        const void* key;
        PixelBox box;
        int look;
    };
    // Only the six distinct addresses matter; the characters are never read.
    static const char k[6] = {};
    // The boxes are 10 apart and 5 wide, so box 2 spans x from 20 to 25 and the gaps keep one
    // box's damage from reaching its neighbours.
    auto box = [](int i) { return PixelBox{float(i * 10), 0, float(i * 10 + 5), 5}; };
    auto rec = [&](int i, int look = 0) { return Rec{&k[i], box(i), look}; };
    struct Case {
        const char* what;
        std::vector<Rec> before, now;
        std::vector<int> damaged;  // which boxes
    };
    // When an item moves, only that item is expected to be damaged: with 0 1 2 3 becoming 0 2 3 1,
    // items 2 and 3 keep their order and stay clean. With the first and last swapped, 1 and 2 are
    // the ones that keep theirs.
    const Case cases[] = {
        {"unchanged", {rec(0), rec(1), rec(2)}, {rec(0), rec(1), rec(2)}, {}},
        {"one came", {rec(0), rec(2)}, {rec(0), rec(1), rec(2)}, {1}},
        {"one went", {rec(0), rec(1), rec(2)}, {rec(0), rec(2)}, {1}},
        {"one changed", {rec(0), rec(1), rec(2)}, {rec(0), rec(1, 7), rec(2)}, {1}},
        {"one moved to the front", {rec(0), rec(1), rec(2), rec(3)}, {rec(0), rec(2), rec(3), rec(1)}, {1}},
        {"first and last swapped",
         {rec(0), rec(1), rec(2), rec(3)},
         {rec(3), rec(1), rec(2), rec(0)},
         {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage damage;
        damage.reset(100, 10);
        SequenceDiff diff;
        diff.compare(
            std::span<const Rec>(c.before), std::span<const Rec>(c.now),
            [](const Rec& a, const Rec& b) { return a.look == b.look; }, damage);
        // Goes through all six boxes, also 4 and 5, which no case uses, so damage that spreads too
        // far shows as well.
        for (int i = 0; i < 6; ++i) {
            const bool expected = std::find(c.damaged.begin(), c.damaged.end(), i) != c.damaged.end();
            // Inset: the damage spares a pixel round each box.
            const PixelBox inner{box(i).x0 + 2, 1, box(i).x1 - 2, 4};
            EXPECT_EQ(damage.touches(inner), expected) << "box " << i;
        }
    }
}

}  // namespace
