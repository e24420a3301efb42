#pragma once
// Renderer: composes the window frame, the world through the main camera and then the overlays.
//
//   platform::Renderer renderer(540, 960);
//   engine.addSystem(&renderer);               // render() runs in step 6 of every frame
//   engine.setService<platform::Renderer>(&renderer);
//   renderer.addOverlay(&uiCanvas);
//   ... engine.frame(); present(renderer.frame());
//
// The frame is an ARGB32 Image the Renderer owns and keeps (no surface is allocated per frame).
// render() composes only when its engine's visualRevision() moved since the last composition or the
// frame size changed; otherwise the frame keeps its pixels and composeCount() stays. forceCompose()
// composes the whole frame regardless. A composition redraws only the damage (lastDamage()): what the
// world's compositor and every overlay found changed since the last one, over the last frame's pixels.
// The whole frame is drawn after a resize, a change of camera, view, background or live scenes, a
// whole-frame change (Engine::markWholeFrameChange), an overlay added or removed or one that cannot
// tell its damage, and when most of the frame is damaged anyway. Without an engine or a main camera the world
// part is plain black. The frame size is also the screen size its engine's cameras see: set when the renderer
// joins an engine and whenever the frame is resized, not on every composition, since no other renderer shares
// it.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/render/Compositor.hpp"
#include "platform/render/Damage.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/RenderOverlay.hpp"

namespace platform {

class Camera;

class Renderer : public EngineSystem {
   public:
    explicit Renderer(int width = 540, int height = 960);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    void setFrameSize(int width, int height);
    int width() const { return frame_.width(); }
    int height() const { return frame_.height(); }
    const Image& frame() const { return frame_; }

    void render() override;
    void joined() override;
    void forceCompose();
    std::uint64_t composeCount() const { return composeCount_; }
    const Damage& lastDamage() const { return damage_; }

    void addOverlay(RenderOverlay* overlay);
    void removeOverlay(RenderOverlay* overlay);

   private:
    void compose(bool whole);
    bool wholeFrameDue(const Camera* camera, const std::vector<Scene*>& scenes) const;

    Image frame_;
    cairo_surface_t* surface_ = nullptr;
    std::unique_ptr<Compositor> compositor_;  // bound to the engine's image cache
    DrawList list_;
    std::vector<RenderOverlay*> overlays_;
    std::vector<RenderOverlay*> drawing_;
    Damage damage_;
    const Camera* camera_ = nullptr;
    std::vector<Scene*> scenes_;
    bool overlaysChanged_ = true;
    std::uint64_t composedRevision_ = 0;
    std::uint64_t composeCount_ = 0;
    bool sizeChanged_ = true;
};

}  // namespace platform
