// Resamples made together on the cache's threads must be the very images made one by one where
// they are asked for: each case builds the same frame in two engines, one with helper threads and
// one without, and compares them pixel for pixel, then checks no image was made twice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/GradientMap.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Ui.hpp"

using namespace platform;

namespace {

// Stripes of two colours with a ramp of alpha down the left edge, so a pixel taken from the wrong
// place, the wrong way round or with another filter shows.
std::shared_ptr<const Image> stripes(int w, int h, Image::Rgba a, Image::Rgba b) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Image::Rgba c = ((x + 3 * y) / 4) % 2 ? a : b;
            if (x < 4) c.a = std::uint8_t(60 + 40 * x);
            image->setPixel(x, y, c);
        }
    return image;
}

std::shared_ptr<const Image> greys(int w, int h) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = std::uint8_t((x * 7 + y * 3) % 256);
            image->setPixel(x, y, {v, v, v, 255});
        }
    return image;
}

bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * std::size_t(a.height())) == 0;
}

constexpr Image::Rgba kRed{230, 30, 40, 255}, kBlue{20, 40, 220, 255}, kGreen{30, 200, 60, 255},
    kYellow{240, 220, 20, 255};

// The pictures both engines show: shared, so an image's identity is the same in both caches.
struct Pictures {
    std::shared_ptr<const Image> big = stripes(300, 420, kRed, kBlue);
    std::shared_ptr<const Image> small = stripes(14, 10, kGreen, kYellow);
    std::shared_ptr<const Image> shared = stripes(40, 30, kBlue, kYellow);
    std::shared_ptr<const Image> grey = greys(36, 28);
    std::shared_ptr<const Image> icon = stripes(64, 48, kYellow, kRed);
    std::shared_ptr<const Image> dye = makeGradientMap({{0, {0.2f, 0, 0.4f, 1}}, {255, {1, 0.8f, 0.6f, 1}}});
};

// A 240 x 320 frame showing world sprites at 20 frame pixels a unit (the sprites have 10 pixels a
// unit, so unscaled ones show at twice their size) and a canvas at one frame pixel a canvas unit.
struct Stage {
    Engine engine;
    Renderer renderer{240, 320};
    UiRenderer ui{engine};
    Scene* scene = nullptr;
    std::vector<SpriteRenderer*> sprites;
    std::vector<UiImage*> images;

    explicit Stage(std::size_t helpers) {
        DerivedImages::of(engine).setHelpers(helpers);
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        SceneObject* eye = scene->create("Main Camera");
        eye->setTag("MainCamera");
        eye->add<Camera>()->setOrthographicSize(8);
        engine.addSystem(&renderer);
        renderer.addOverlay(&ui);
        SceneObject* canvas = scene->create("Canvas");
        canvas->add<Canvas>()->setReferenceResolution({240, 320});
        canvas->add<RectTransform>();
        canvasObject = canvas;
    }
    ~Stage() {
        renderer.removeOverlay(&ui);
        engine.removeSystem(&renderer);
    }

    SpriteRenderer* sprite(std::shared_ptr<const Image> image, Vec2 at, float scale = 1) {
        SceneObject* o = scene->create("Sprite " + std::to_string(sprites.size()));
        o->setLocalPosition(at);
        o->setLocalScale({scale, scale, 1});
        auto* r = o->add<SpriteRenderer>();
        const Vec2 pivot{image->width() / 2.f, image->height() / 2.f};
        r->setSprite(Sprite{std::move(image), pivot, 10, "test"});
        r->setSortingOrder(int(sprites.size()));
        sprites.push_back(r);
        return r;
    }

    UiImage* image(std::shared_ptr<const Image> picture, Rect r) {
        SceneObject* o = scene->create("Image " + std::to_string(images.size()), canvasObject);
        auto* rect = o->add<RectTransform>();
        rect->setAnchors({0, 1}, {0, 1});
        rect->setPivot({0, 1});
        rect->setAnchoredPosition({r.x, -r.y});
        rect->setSizeDelta({r.w, r.h});
        auto* image = o->add<UiImage>();
        const Vec2 pivot{picture->width() / 2.f, picture->height() / 2.f};
        image->setSprite(Sprite{std::move(picture), pivot, 10, "test"});
        images.push_back(image);
        return image;
    }

    DerivedImages& cache() { return DerivedImages::of(engine); }

    SceneObject* canvasObject = nullptr;
};

struct Case {
    const char* what;
    std::function<void(Stage&, const Pictures&)> build;
    // Applied after the first frame, before a second one; may be empty.
    std::function<void(Stage&, const Pictures&)> change;
};

TEST(ParallelResample, AFrameMadeOnThreadsEqualsOneMadeAlone) {
    const Case cases[] = {
        {"scaled down",
         [](Stage& s, const Pictures& p) {
             s.sprite(p.big, {0, 0}, 0.35f);
             s.sprite(p.shared, {-3, 4}, 0.6f);
             s.sprite(p.grey, {3, -4}, 0.45f);
         },
         nullptr},
        {"scaled up",
         [](Stage& s, const Pictures& p) {
             s.sprite(p.small, {-2, 3});
             s.sprite(p.shared, {2, -3}, 1.5f);
             s.sprite(p.grey, {0, 0}, 1.2f);
         },
         nullptr},
        {"mirrored",
         [](Stage& s, const Pictures& p) {
             s.sprite(p.shared, {-2, 2})->setFlipX(true);
             s.sprite(p.small, {2, 2})->setFlipY(true);
             auto* both = s.sprite(p.grey, {0, -3});
             both->setFlipX(true), both->setFlipY(true);
         },
         nullptr},
        {"recoloured",
         [](Stage& s, const Pictures& p) {
             auto dye = Material::create("Dye", ShaderKind::GradientMap);
             dye->setTexture(kGradientMapTexture, p.dye);
             s.sprite(p.grey, {-2, 2}, 0.8f)->setMaterial(dye);
             s.sprite(p.grey, {2, -2}, 1.3f)->setMaterial(dye);
             s.sprite(p.shared, {0, 4}, 0.7f)->setColor({1, 0.5f, 0.6f, 1});
         },
         nullptr},
        {"a source used at two sizes",
         [](Stage& s, const Pictures& p) {
             s.sprite(p.shared, {-3, 3}, 0.5f);
             s.sprite(p.shared, {3, 3}, 1.25f);
             s.sprite(p.shared, {0, -3}, 1.25f);  // the same size again: one image for both
             s.image(p.shared, {10, 10, 90, 50});
             s.image(p.shared, {120, 10, 30, 20});
         },
         nullptr},
        {"interface icons",
         [](Stage& s, const Pictures& p) {
             s.image(p.icon, {10, 200, 40, 30});
             s.image(p.icon, {60, 200, 100, 75});
             s.image(p.small, {170, 200, 50, 50});
             s.image(p.big, {0, 0, 240, 160});
         },
         nullptr},
        {"a source expiring",
         [](Stage& s, const Pictures& p) {
             s.sprite(stripes(50, 40, kRed, kGreen), {-2, 2}, 0.7f);
             s.sprite(stripes(20, 60, kBlue, kGreen), {2, 2}, 1.4f);
             s.image(stripes(30, 30, kYellow, kBlue), {10, 250, 60, 60});
             s.sprite(p.shared, {0, -4}, 0.9f);
         },
         // New pictures take the place of the first ones, which go (and their memory may be reused).
         [](Stage& s, const Pictures&) {
             s.sprites[0]->setSprite(Sprite{stripes(50, 40, kBlue, kYellow), {25, 20}, 10, "test"});
             s.sprites[1]->setSprite(Sprite{stripes(20, 60, kGreen, kRed), {10, 30}, 10, "test"});
             s.images[0]->setSprite(Sprite{stripes(30, 30, kRed, kRed), {15, 15}, 10, "test"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pictures pictures;
        Stage pooled(3), alone(0);
        c.build(pooled, pictures);
        c.build(alone, pictures);
        pooled.engine.frame();
        alone.engine.frame();
        EXPECT_TRUE(samePixels(pooled.renderer.frame(), alone.renderer.frame()));
        EXPECT_GT(pooled.cache().scaleBuilds(), 1u);  // several misses, so the pool made them
        EXPECT_EQ(pooled.cache().scaleBuilds(), alone.cache().scaleBuilds());
        if (!c.change) continue;
        c.change(pooled, pictures);
        c.change(alone, pictures);
        const auto before = pooled.cache().scaleBuilds();
        pooled.engine.frame();
        alone.engine.frame();
        EXPECT_TRUE(samePixels(pooled.renderer.frame(), alone.renderer.frame()));
        EXPECT_EQ(pooled.cache().scaleBuilds(), alone.cache().scaleBuilds());
        EXPECT_GT(pooled.cache().scaleBuilds(), before);  // the new pictures were made, not old ones reused
    }
}

// The cache on its own: what want() and makeWanted() make is what scaled() makes alone, each once.
TEST(ParallelResample, WantedImagesAreTheOnesScaledMakesAndAreMadeOnce) {
    struct Ask {
        const char* what;
        int width, height;
        bool mirrorX, mirrorY;
    };
    const Pictures p;
    const Ask asks[] = {
        {"down", 100, 140, false, false},    {"up", 500, 700, false, false},
        {"mirrored", 100, 140, true, false}, {"upside down", 150, 90, false, true},
        {"both ways", 77, 33, true, true},   {"down again", 100, 140, false, false},
    };
    WorkPool pool(3);
    DerivedImages pooled(pool), alone(pool);
    pooled.setHelpers(3);
    alone.setHelpers(0);
    for (const Ask& a : asks) pooled.want(p.big, a.width, a.height, a.mirrorX, a.mirrorY);
    pooled.makeWanted();
    const auto made = pooled.scaleBuilds();
    EXPECT_EQ(made, 5u);  // six asks, one of them twice
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.what);
        const auto image = pooled.scaled(p.big, a.width, a.height, a.mirrorX, a.mirrorY);
        const auto reference = alone.scaled(p.big, a.width, a.height, a.mirrorX, a.mirrorY);
        ASSERT_TRUE(image && reference);
        EXPECT_TRUE(samePixels(*image, *reference));
        EXPECT_EQ(image->opaque(), reference->opaque());
    }
    EXPECT_EQ(pooled.scaleBuilds(), made);  // every scaled() found its image made
    // What is already there is not asked for again.
    pooled.want(p.big, 100, 140, false, false);
    pooled.want(p.big, 77, 33, true, true);
    pooled.makeWanted();
    EXPECT_EQ(pooled.scaleBuilds(), made);
}

}  // namespace
