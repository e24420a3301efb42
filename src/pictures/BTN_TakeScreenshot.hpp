#pragma once
// BTN_TakeScreenshot: the camera button. Its picture goes to the gallery, album "DressUp", as
// "Image.png"; the gallery never overwrites, so later pictures are "Image 1.png" and upwards.
// A refused save plays no shutter and shows no flash: the notice says the picture was not saved.
#include "pictures/PictureButton.hpp"

namespace game {

class BTN_TakeScreenshot : public platform::BehaviourOf<BTN_TakeScreenshot, PictureButton> {
   public:
    static constexpr const char* kAlbum = "DressUp";
    static constexpr const char* kFileName = "Image.png";

    platform::SceneObject* attachedCameraImage = nullptr;
    platform::SceneObject* BTN_share = nullptr;

    void OnSaveScreenshotPress() { press(); }

    platform::SceneObject* attachedImage() const override { return attachedCameraImage; }
    platform::SceneObject* otherButton() const override { return BTN_share; }
    bool deliver(std::span<const std::uint8_t> png) override;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
