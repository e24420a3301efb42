#pragma once
// PortraitCamera: takes the selected slot's portrait, the world only, on a transparent background,
// into the camera's own target image.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Image.hpp"

namespace game {

class PortraitCamera : public platform::BehaviourOf<PortraitCamera> {
   public:
    platform::SceneObject* Camera = nullptr;
    platform::SceneObject* LoadMenu = nullptr;
    // When set, the camera frames it before each capture wherever it stands and however large:
    // the view's centre `frameCentre` from its position and half the view's height
    // `frameHalfHeight`, both in its own units.
    platform::SceneObject* Subject = nullptr;
    float frameCentreX = 0, frameCentreY = 0, frameHalfHeight = 5;

    // False when no portrait was written; the slot then has none (an old one shows another look).
    bool Capture();
    // The portrait of file number `fileNumber`; Capture() takes the selected slot's.
    bool Capture(int fileNumber);
    bool CaptureSmallPortrait();
    // The stage as a portrait frames it, drawn into the camera's target and written nowhere; null
    // without a camera to draw it.
    std::shared_ptr<const platform::Image> Render();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
