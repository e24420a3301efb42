#pragma once
// ShareScreenshotScript: the share button. Its picture is written to the cache folder as
// "Dress Up.png" (the safe way, replacing the last one) and handed to the desktop's opener.
// When that write fails nothing is shared, not even an older picture still in the cache.
#include "pictures/PictureButton.hpp"

namespace game {

class ShareScreenshotScript : public platform::BehaviourOf<ShareScreenshotScript, PictureButton> {
   public:
    static constexpr const char* kFileName = "Dress Up.png";
    static constexpr const char* kSubject = "Subject goes here";
    static constexpr const char* kText = "Enter Text";

    platform::SceneObject* attachedShareImage = nullptr;
    platform::SceneObject* BTN_camera = nullptr;

    void ShareScreenshot() { press(); }

    platform::SceneObject* attachedImage() const override { return attachedShareImage; }
    platform::SceneObject* otherButton() const override { return BTN_camera; }
    bool deliver(std::span<const std::uint8_t> png) override;
    // The opener shows the picture itself; no notice is needed on success.
    std::string successNotice() const override { return {}; }

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;
};

}  // namespace game
