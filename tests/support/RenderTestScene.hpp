#pragma once
// A live scene with a main camera looking at a 40x40 frame: world (0, 0) is the centre pixel and
// one world unit is 10 pixels, so a sprite at 10 pixels per unit shows pixel for pixel.
// Screen x = 20 + 10 * world x, screen y = 20 - 10 * world y.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {
// Readable failures: "(255, 0, 0, 255)" rather than a byte dump.
inline void PrintTo(const Image::Rgba& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace platform

namespace testsupport {

using platform::Image;

inline std::shared_ptr<Image> solidImage(int w, int h, Image::Rgba c) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->setPixel(x, y, c);
    return image;
}

// Pivot at the centre, 10 pixels per unit.
inline platform::Sprite centredSprite(std::shared_ptr<const Image> image) {
    const platform::Vec2 pivot{image->width() / 2.f, image->height() / 2.f};
    return platform::Sprite{std::move(image), pivot, 10, "test"};
}

inline constexpr Image::Rgba kRed{255, 0, 0, 255};
inline constexpr Image::Rgba kBlue{0, 0, 255, 255};
inline constexpr Image::Rgba kGreen{0, 255, 0, 255};
inline constexpr Image::Rgba kBlack{0, 0, 0, 255};

struct RenderTestScene : ::testing::Test {
    platform::Engine engine;
    platform::Renderer renderer{40, 40};
    platform::Scene* scene = nullptr;
    platform::Camera* camera = nullptr;

    void SetUp() override {
        platform::SortingLayers::of(engine).set({"Background", "Body", "Default", "Tops", "Hair", "UI"});
        engine.scenes().addToBuild("test", [](platform::Scene&) {});
        scene = engine.scenes().loadNow(0);
        platform::SceneObject* eye = scene->create("Main Camera");
        eye->setTag("MainCamera");
        camera = eye->add<platform::Camera>();
        camera->setOrthographicSize(2);
        camera->setBackgroundColor({0, 0, 0, 1});
        engine.addSystem(&renderer);
    }
    void TearDown() override { engine.removeSystem(&renderer); }

    platform::SpriteRenderer* addSprite(const std::string& name, std::shared_ptr<const Image> image,
                                        platform::Vec2 at, const std::string& layer = "Default",
                                        int order = 0, platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = scene->create(name, parent);
        o->setLocalPosition(at);
        auto* r = o->add<platform::SpriteRenderer>();
        r->setSprite(centredSprite(std::move(image)));
        r->setSortingLayer(layer);
        r->setSortingOrder(order);
        return r;
    }

    Image::Rgba pixelAt(int x, int y) {
        engine.frame();
        return renderer.frame().pixel(x, y);
    }
};

}  // namespace testsupport
