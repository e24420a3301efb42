/*
 * Keeps one persistent frame image and redraws only its changed parts. A call to render() compares
 * revisions and returns early when nothing moved; otherwise compose() builds a draw list from the
 * live scenes, gathers damage from the compositor and then the overlays, draws inside it, and
 * records the revision, camera and scenes that later calls compare against. The cairo surface
 * draws straight into the frame image's pixels, so the two are replaced together.
 */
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
    // Told even when the size is unchanged, since the early return below guards only the image and
    // surface.
    if (engine()) engine()->setScreenSize(width, height);
    if (surface_ && width == frame_.width() && height == frame_.height()) return;
    // The surface borrows the frame's pixels without owning them, so it goes before the image is
    // replaced.
    if (surface_) cairo_surface_destroy(surface_);
    frame_ = Image(width, height);
    surface_ = cairo_image_surface_create_for_data(frame_.bytes(), CAIRO_FORMAT_ARGB32, width, height,
                                                   frame_.stride());
    sizeChanged_ = true;
}

void Renderer::render() {
    if (!sizeChanged_ && engine() && composedRevision_ == engine()->visualRevision()) return;
    compose(false);
}

void Renderer::forceCompose() { compose(true); }

void Renderer::joined() {
    engine()->setScreenSize(frame_.width(), frame_.height());
    compositor_ = std::make_unique<Compositor>(DerivedImages::of(*engine()));
    // The revision kept so far may not come from this engine, so the flag forces a whole
    // composition whatever the numbers say.
    sizeChanged_ = true;
}

bool Renderer::wholeFrameDue(const Camera* camera, const std::vector<Scene*>& scenes) const {
    return sizeChanged_ || overlaysChanged_ || camera != camera_ || scenes != scenes_ ||
           (engine() && engine()->wholeFrameRevision() > composedRevision_);
}

void Renderer::compose(bool whole) {
    if (!compositor_) compositor_ = std::make_unique<Compositor>();
    const int w = frame_.width(), h = frame_.height();
    Camera* camera = Camera::main(engine());
    std::vector<Scene*> scenes = engine() ? engine()->liveScenes() : std::vector<Scene*>{};
    damage_.reset(w, h);
    // Must run before the next line overwrites camera_ and scenes_, which here still describe the
    // last composition.
    if (whole || wholeFrameDue(camera, scenes)) damage_.setWhole();
    camera_ = camera, scenes_ = std::move(scenes);
    Color background{0, 0, 0, 1};
    if (camera) {
        buildDrawList(scenes_, list_);
        std::erase_if(list_.items, [camera](const DrawItem& item) { return !camera->shows(item.layer); });
        compositor_->prepare(w, h, camera->worldToScreenMatrix(), list_);
        background = camera->backgroundColor();
    } else {
        list_.items.clear(), list_.masks.clear();
        compositor_->prepare(w, h, {}, list_);
    }
    if (!damage_.whole()) compositor_->findDamage(damage_, background);
    cairo_t* cr = cairo_create(surface_);
    drawing_.assign(overlays_.begin(), overlays_.end());  // an overlay may add or remove overlays
    // Every overlay looks, even once the frame is known to be whole, so each remembers this frame.
    for (RenderOverlay* overlay : drawing_) {
        cairo_save(cr);
        if (!overlay->findDamage(cr, w, h, damage_)) damage_.setWhole();
        cairo_restore(cr);
    }
    // Past this share, clipping to the pieces costs more than it saves.
    constexpr double kMostOfTheFrame = 0.6;
    if (damage_.share() > kMostOfTheFrame) damage_.setWhole();
    // With no damage nothing is drawn, yet the revision and count below still advance, so render()
    // stays idle until the next change.
    if (!damage_.empty()) {
        compositor_->draw(surface_, background, &damage_);
        for (RenderOverlay* overlay : drawing_) {
            cairo_save(cr);
            damage_.clip(cr);
            overlay->drawOverlay(cr, w, h);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing; the flush completes the pixels in frame_ for code that reads
    // them directly.
    cairo_surface_flush(surface_);
    // Taken after drawing: changes made while drawing (an overlay's own layout) are already shown.
    composedRevision_ = engine() ? engine()->visualRevision() : 0;
    sizeChanged_ = false;
    overlaysChanged_ = false;
    ++composeCount_;
}

void Renderer::addOverlay(RenderOverlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.push_back(overlay);
    overlaysChanged_ = true;
    if (engine()) engine()->markVisualChange();
}

void Renderer::removeOverlay(RenderOverlay* overlay) {
    std::erase(overlays_, overlay);
    // Pixels the overlay left behind vanish only when the frame is redrawn there.
    overlaysChanged_ = true;
    if (engine()) engine()->markVisualChange();
}

}  // namespace platform
