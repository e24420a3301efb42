/*
 * Writes a finished picture's PNG bytes to one fixed file in the cache folder, then hands that
 * file to the desktop's opener and logs how it went. Each step must succeed before the next is
 * tried, and every failed step ends in false. A press can also be started by operation name
 * through invoke.
 */
#include "pictures/ShareScreenshotScript.hpp"

#include <system_error>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/system/Services.hpp"
#include "platform/system/Storage.hpp"

namespace game {

using platform::Log;

bool ShareScreenshotScript::deliver(std::span<const std::uint8_t> png) {
    auto* storage = engine()->service<platform::Storage>();
    auto* services = engine()->service<platform::Services>();
    if (!storage || !services) {
        Log::error("Picture not shared: there is no cache folder or no opener");
        return false;
    }
    const std::filesystem::path file = storage->cacheFolder() / kFileName;
    // With an error_code a folder that cannot be created does not throw; the write below decides
    // whether delivery goes on.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!storage->writeFileSafely(file, png)) {
        Log::error("Picture not shared: it could not be written to " + file.string());
        return false;
    }
    const bool shared = services->share(file, kSubject, kText);
    const std::string line = std::string("Share result: ") + (shared ? "Opened" : "Failed") +
                             ", selected app: " + (shared ? "the desktop's opener" : "none");
    return logResult(shared, line);
}

void ShareScreenshotScript::references(platform::RefVisitor& v) {
    PictureButton::references(v);
    v.ref("attachedShareImage", attachedShareImage);
    v.ref("BTN_camera", BTN_camera);
}

// The argument is ignored. Done means only that the name was known, not that a picture was shared.
platform::InvokeResult ShareScreenshotScript::invoke(std::string_view operation, std::string_view) {
    if (operation == "ShareScreenshot") {
        ShareScreenshot();
    } else if (operation == "FadeImage") {
        FadeImage();
    } else {
        return platform::InvokeResult::UnknownOperation;
    }
    return platform::InvokeResult::Done;
}

}  // namespace game
