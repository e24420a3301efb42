#include "pictures/BTN_TakeScreenshot.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/system/Services.hpp"

namespace game {

using platform::Log;

bool BTN_TakeScreenshot::deliver(std::span<const std::uint8_t> png) {
    auto* services = engine()->service<platform::Services>();
    if (!services) {
        Log::error("Picture not saved: there is no gallery");
        return false;
    }
    // The desktop asks no permission for the pictures folder.
    Log::info("Permission result: Granted");
    const bool saved = services->saveToGallery(png, kAlbum, kFileName);
    // A gallery that keeps no file of its own (a headless run) is named by album and file name.
    const std::string kept = services->lastSavedPicture().string();
    const std::string where = saved && !kept.empty() ? kept : std::string(kAlbum) + "/" + kFileName;
    const std::string line = std::string("Media save result: ") + (saved ? "True" : "False") + " " + where;
    return logResult(saved, line);
}

void BTN_TakeScreenshot::references(platform::RefVisitor& v) {
    PictureButton::references(v);
    v.ref("attachedCameraImage", attachedCameraImage);
    v.ref("BTN_share", BTN_share);
}

platform::InvokeResult BTN_TakeScreenshot::invoke(std::string_view operation, std::string_view) {
    if (operation == "OnSaveScreenshotPress") {
        OnSaveScreenshotPress();
    } else if (operation == "FadeImage") {
        FadeImage();
    } else {
        return platform::InvokeResult::UnknownOperation;
    }
    return platform::InvokeResult::Done;
}

}  // namespace game
