#pragma once
// Camera: an orthographic view of the world, placed at its object's world position.
//
//   auto* cam = scene.create("Main Camera")->add<platform::Camera>();
//   cam->object()->setTag("MainCamera");        // or cam->setMain(true)
//   cam->setOrthographicSize(5);                // half the view height, in world units
//   Vec2 world = platform::Camera::main(engine)->screenToWorld(pointer);
//
// The view's aspect comes from the pixel size it draws into: its target image when it has one,
// else its engine's screen size (Engine::setScreenSize, kept equal to its frame by the Renderer;
// 540 x 960 for a camera without an engine). Screen coordinates
// are pixels from the top-left, y down; viewport coordinates run from (0, 0) at the bottom-left to
// (1, 1) at the top-right. main() is the first active, enabled camera without a target image that
// is flagged main, else the first such camera tagged "MainCamera", in the engine's active scene and
// then its persistent one. A camera with a target image (slot portraits) draws only when renderToTarget()
// is called, and only sprites whose sorting layer is in its culling list when it has one.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace platform {

class Compositor;

class Camera : public BehaviourOf<Camera> {
   public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    static Camera* main(const Engine* engine);
    static Camera* main(const Engine& engine) { return main(&engine); }

    bool isMain() const { return main_; }
    void setMain(bool main);
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Vec2 center() const;  // world position of the view's centre
    Rect worldRect() const;

    Affine worldToScreenMatrix() const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToViewport(Vec2 world) const;
    Vec2 viewportToWorld(Vec2 viewport) const;

    // Sorting layer names this camera shows; empty shows every layer.
    const std::vector<std::string>& cullingLayers() const { return cullingLayers_; }
    void setCullingLayers(std::vector<std::string> layers);
    bool shows(int layerIndex) const;

    const std::shared_ptr<Image>& targetImage() const { return target_; }
    void setTargetImage(std::shared_ptr<Image> target);
    // Draws the live scenes into the target image; false without a target. The target changed, so
    // this marks a visual change (whatever shows the image redraws).
    bool renderToTarget();

    void onEnable() override;
    void onDisable() override;

   private:
    bool main_ = false;
    float orthographicSize_ = 5;
    Color background_{0, 0, 0, 1};
    std::vector<std::string> cullingLayers_;
    std::shared_ptr<Image> target_;
    std::unique_ptr<Compositor> compositor_;  // per camera: its mask surfaces fit its target
};

}  // namespace platform
