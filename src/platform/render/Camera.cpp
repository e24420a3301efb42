/*
 * Maps between world units and pixels for an orthographic view, finds the engine's main camera,
 * and draws the scene into an image when a camera has a target. The conversions all derive from
 * the object's position, the half height in world units and the pixel size, so nothing is cached
 * that could go stale. A camera with a target is passed over as main camera, and its image is
 * filled by renderToTarget(). Setters report a visual change, most of them only when the value
 * differs.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Compositor.hpp"
#include "platform/render/DerivedImages.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SortingLayers.hpp"

namespace platform {

namespace {

// The first match wins. Cameras that draw into an image are skipped, since they do not show the
// screen.
Camera* findMain(const Engine& engine, bool byFlag) {
    std::vector<Scene*> scenes = engine.liveScenes();
    std::reverse(scenes.begin(), scenes.end());  // the active scene first
    for (Scene* scene : scenes)
        for (Camera* cam : scene->findAll<Camera>())
            if (cam->isActiveAndEnabled() && !cam->targetImage() &&
                (byFlag ? cam->isMain() : cam->object()->tag() == "MainCamera"))
                return cam;
    return nullptr;
}

}  // namespace

// Out of line: the compositor is an incomplete type in the header.
Camera::Camera() = default;

// The compositor is left out, so a copy builds its own on its first renderToTarget(). The target
// is shared: both cameras then draw into the same image.
Camera::Camera(const Camera& other)
    : BehaviourOf<Camera>(other),
      main_(other.main_),
      orthographicSize_(other.orthographicSize_),
      background_(other.background_),
      cullingLayers_(other.cullingLayers_),
      target_(other.target_) {}

Camera::~Camera() = default;

// A flagged camera in any live scene beats a tagged one, even one in the active scene.
Camera* Camera::main(const Engine* engine) {
    if (!engine) return nullptr;
    if (Camera* flagged = findMain(*engine, true)) return flagged;
    return findMain(*engine, false);
}

void Camera::setMain(bool main) {
    if (main == main_) return;
    main_ = main;
    markVisualChange();
}

// Zero and negative sizes leave the old one in place, because worldToScreenMatrix() divides by it.
void Camera::setOrthographicSize(float halfHeight) {
    if (halfHeight == orthographicSize_ || halfHeight <= 0) return;
    orthographicSize_ = halfHeight;
    markVisualChange();
}

void Camera::setBackgroundColor(Color color) {
    if (color == background_) return;
    background_ = color;
    markVisualChange();
}

// An empty target counts as none, which keeps its zero height out of the division in aspect().
int Camera::pixelWidth() const {
    if (target_ && !target_->empty()) return target_->width();
    return engine() ? engine()->screenWidth() : 540;
}

int Camera::pixelHeight() const {
    if (target_ && !target_->empty()) return target_->height();
    return engine() ? engine()->screenHeight() : 960;
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Vec2 Camera::center() const { return object() ? object()->position().xy() : Vec2{}; }

// With 540 x 960 pixels, half height 5 and centre (0, 0), the half width is 5 * 0.5625 = 2.8125,
// giving {-2.8125, -5, 5.625, 10}.
Rect Camera::worldRect() const {
    const Vec2 c = center();
    const float halfWidth = orthographicSize_ * aspect();
    return {c.x - halfWidth, c.y - orthographicSize_, 2 * halfWidth, 2 * orthographicSize_};
}

// World y points up and screen y down, hence -k. At 960 pixels high and half height 5, k is 96;
// with the centre at (0, 0) and width 540, world (1, 2) lands on (366, 288).
Affine Camera::worldToScreenMatrix() const {
    const float k = float(pixelHeight()) / (2 * orthographicSize_);  // pixels per world unit
    const Vec2 c = center();
    return {k, 0, 0, -k, pixelWidth() / 2.f - c.x * k, pixelHeight() / 2.f + c.y * k};
}

Vec2 Camera::worldToScreen(Vec2 world) const { return worldToScreenMatrix().apply(world); }
Vec2 Camera::screenToWorld(Vec2 screen) const { return worldToScreenMatrix().inverse().apply(screen); }

// Runs from (0, 0) at the rectangle's low corner to (1, 1), with y up, unlike screen pixels.
// Points outside are not clamped.
Vec2 Camera::worldToViewport(Vec2 world) const {
    const Rect r = worldRect();
    return {(world.x - r.x) / r.w, (world.y - r.y) / r.h};
}

Vec2 Camera::viewportToWorld(Vec2 viewport) const {
    const Rect r = worldRect();
    return {r.x + viewport.x * r.w, r.y + viewport.y * r.h};
}

void Camera::setCullingLayers(std::vector<std::string> layers) {
    cullingLayers_ = std::move(layers);
    markVisualChange();
}

// An empty list shows every layer, but a list holding only unknown names shows none.
bool Camera::shows(int layerIndex) const {
    if (cullingLayers_.empty()) return true;
    for (const std::string& name : cullingLayers_)
        if (const SortingLayers& layers = SortingLayers::of(engine());
            layers.contains(name) && layers.indexOf(name) == layerIndex)
            return true;
    return false;
}

void Camera::setTargetImage(std::shared_ptr<Image> target) {
    if (target == target_) return;
    target_ = std::move(target);
    markVisualChange();
}

bool Camera::renderToTarget() {
    if (!target_ || target_->empty() || !engine()) return false;
    DrawList list = sortedDrawList(*engine());
    std::erase_if(list.items, [this](const DrawItem& item) { return !shows(item.layer); });
    if (!compositor_) compositor_ = std::make_unique<Compositor>(DerivedImages::of(*engine()));
    // The surface draws straight into the target's pixels, so destroying it later leaves the image
    // intact.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        target_->bytes(), CAIRO_FORMAT_ARGB32, target_->width(), target_->height(), target_->stride());
    compositor_->compose(surface, target_->width(), target_->height(), worldToScreenMatrix(), list,
                         background_);
    cairo_surface_destroy(surface);
    // The target's pixels changed where they are, which no comparison of what is drawn can see.
    engine()->markWholeFrameChange();
    return true;
}

void Camera::onEnable() { markVisualChange(); }
void Camera::onDisable() { markVisualChange(); }

}  // namespace platform
