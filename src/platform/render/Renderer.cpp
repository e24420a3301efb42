#include "platform/render/Renderer.hpp"

#include <algorithm>

#include "platform/render/Camera.hpp"
#include "platform/render/DerivedImages.hpp"

namespace platform {

Renderer::Renderer(int width, int height) { setFrameSize(width, height); }

Renderer::~Renderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::setFrameSize(int width, int height) {
    width = std::max(1, width), height = std::max(1, height);
    if (engine()) engine()->setScreenSize(width, height);
    if (surface_ && width == frame_.width() && height == frame_.height()) return;
    if (surface_) cairo_surface_destroy(surface_);
    frame_ = Image(width, height);
    surface_ = cairo_image_surface_create_for_data(frame_.bytes(), CAIRO_FORMAT_ARGB32, width, height,
                                                   frame_.stride());
    sizeChanged_ = true;
}

void Renderer::render() {
    if (!sizeChanged_ && engine() && composedRevision_ == engine()->visualRevision()) return;
    compose();
}

void Renderer::forceCompose() { compose(); }

void Renderer::joined() {
    engine()->setScreenSize(frame_.width(), frame_.height());
    compositor_ = std::make_unique<Compositor>(DerivedImages::of(*engine()));
    sizeChanged_ = true;
}

void Renderer::compose() {
    if (!compositor_) compositor_ = std::make_unique<Compositor>();
    Camera* camera = Camera::main(engine());
    if (camera) {
        const std::vector<Scene*> scenes = engine()->liveScenes();
        buildDrawList(scenes, list_);
        std::erase_if(list_.items, [camera](const DrawItem& item) { return !camera->shows(item.layer); });
        compositor_->compose(surface_, frame_.width(), frame_.height(), camera->worldToScreenMatrix(), list_,
                             camera->backgroundColor());
    } else {
        list_.items.clear(), list_.masks.clear();
        compositor_->compose(surface_, frame_.width(), frame_.height(), {}, list_, {0, 0, 0, 1});
    }
    cairo_t* cr = cairo_create(surface_);
    for (RenderOverlay* overlay : std::vector<RenderOverlay*>(overlays_)) {
        cairo_save(cr);
        overlay->drawOverlay(cr, frame_.width(), frame_.height());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    // Taken after drawing: changes made while drawing (an overlay's own layout) are already shown.
    composedRevision_ = engine() ? engine()->visualRevision() : 0;
    sizeChanged_ = false;
    ++composeCount_;
}

void Renderer::addOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.push_back(overlay);
    if (engine()) engine()->markVisualChange();
}

void Renderer::removeOverlay(RenderOverlay* overlay) {
    std::erase(overlays_, overlay);
    if (engine()) engine()->markVisualChange();
}

}  // namespace platform
