#pragma once
// Canvas: the root of a piece of screen-space UI, drawn over the world.
//
//   SceneObject* root = scene.create("Canvas");
//   auto* canvas = root->add<platform::Canvas>();
//   canvas->setReferenceResolution({1080, 1920});   // the size layouts are written for
//   canvas->setSortOrder(10);                       // higher draws later, on top
//   root->add<platform::RectTransform>();           // optional: children anchor to the canvas
//
// Layouts are written in reference pixels. By default the canvas matches the frame's width: its scale
// factor is frame width / reference width, so a 540-pixel-wide window shows a 1080-wide layout at half
// size and any window size shows the same layout; the canvas is as tall as the frame allows at that
// scale. With CanvasScale::Expand the reference rectangle always fits the frame (the scale is the
// smaller of the two ratios), so a frame wider than the reference shape gives a wider canvas rather
// than a shorter one: a landscape window keeps the layout's full height. The
// only render mode is a screen overlay (drawn by UiRenderer after the world). Canvases draw by sort
// order, then in tree order (persistent scene, then the active one); a Canvas under another canvas
// is drawn as part of the outer one. Setters mark a visual change.
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {

enum class CanvasRenderMode { ScreenSpaceOverlay };
enum class CanvasScale { MatchWidth, Expand };

class Canvas : public BehaviourOf<Canvas> {
   public:
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 size);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    CanvasRenderMode renderMode() const { return CanvasRenderMode::ScreenSpaceOverlay; }

    CanvasScale scaleMode() const { return mode_; }
    void setScaleMode(CanvasScale mode);
    // Frame pixels per canvas unit for a frame of that size (a height of 0 matches the width).
    float scaleFor(int frameWidth, int frameHeight = 0) const;
    // The canvas rectangle in canvas units (origin bottom-left) for a frame of that size.
    Rect rectFor(int frameWidth, int frameHeight) const;
    // As of the last layout pass.
    float scaleFactor() const { return scale_; }
    int frameHeight() const { return frameHeight_; }

    void onEnable() override;
    void onDisable() override;

   private:
    friend class UiLayout;
    Vec2 reference_{1080, 1920};
    int sortOrder_ = 0;
    CanvasScale mode_ = CanvasScale::MatchWidth;
    float scale_ = 1;
    int frameHeight_ = 0;
};

}  // namespace platform
