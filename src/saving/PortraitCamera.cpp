/*
 * Draws the portrait camera into its target image, encodes the result as PNG and writes it to the
 * slot's picture path. CaptureSmallPortrait hides the menu and hands over to Capture, which calls
 * Render and brings the menu back on the way out. Once storage is known to exist, a failed step
 * removes the slot's old picture and gives false.
 */
#include "saving/PortraitCamera.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Png.hpp"
#include "platform/system/Storage.hpp"
#include "saving/Player.hpp"
#include "saving/SaveFiles.hpp"
#include "saving/SaveSystem.hpp"

namespace game {

using platform::Log;
using platform::SceneObject;

namespace {

// Shows the card again however the capture ends.
struct ShowAtEnd {
    SceneObject* menu;
    ~ShowAtEnd() {
        if (menu) menu->setActive(true);
    }
};

}  // namespace

bool PortraitCamera::Capture() { return Capture(Player::SelectedSection); }

bool PortraitCamera::Capture(int fileNumber) {
    // Declared first so that its destructor covers each return below, the one for missing storage
    // included. It also activates a menu that was not hidden before the call.
    ShowAtEnd card{LoadMenu};
    const SaveFolder folder = SaveFolder::of(engine());
    const std::string path = SaveSystem::picturePath(folder, fileNumber);
    Log::info("OOOO" + path);
    // This exit comes before noPortrait, so nothing is removed when there is no storage to write
    // to.
    if (!folder.storage()) return false;
    // Whatever happens below, the old portrait shows another look: a failure leaves none.
    auto noPortrait = [&](const std::string& why) {
        Log::error("The portrait of slot " + std::to_string(fileNumber) + " was not taken: " + why);
        std::string error;
        // A failed removal is only logged; the result is false either way.
        if (!platform::removeFile(path, &error)) Log::error("Could not remove the old portrait: " + error);
        return false;
    };
    // Render makes the same test, but its null could not tell a missing camera from a failed
    // drawing.
    auto* camera = Camera ? Camera->get<platform::Camera>() : nullptr;
    if (!camera || !camera->targetImage()) return noPortrait("there is no portrait camera");
    const auto picture = Render();
    if (!picture) return noPortrait("the camera drew nothing");
    const std::vector<std::uint8_t> png = platform::encodeQuickPng(*picture);
    if (png.empty()) return noPortrait("the picture could not be encoded");
    if (!folder.storage()->writeFileSafely(path, png)) return noPortrait("the file could not be written");
    return true;
}

std::shared_ptr<const platform::Image> PortraitCamera::Render() {
    auto* camera = Camera ? Camera->get<platform::Camera>() : nullptr;
    if (!camera || !camera->targetImage()) return nullptr;
    if (Subject) {
        const platform::Vec3 at = Subject->position(), scale = Subject->lossyScale();
        // The height's scale serves both axes. Its sign is dropped for mirrored subjects and zero
        // counts as 1: a scale.y of -2 with a frameHalfHeight of 5 gives an orthographic size of
        // 10.
        const float s = std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1.0f;
        Camera->setPosition(
            platform::Vec3{at.x + frameCentreX * s, at.y + frameCentreY * s, Camera->position().z});
        camera->setOrthographicSize(frameHalfHeight * s);
    }
    if (!camera->renderToTarget()) return nullptr;
    return camera->targetImage();
}

bool PortraitCamera::CaptureSmallPortrait() {
    // Hidden before the drawing; Capture's guard shows it again.
    if (LoadMenu) LoadMenu->setActive(false);
    const SaveFolder folder = SaveFolder::of(engine());
    Log::info("OOOO2" + SaveSystem::picturePath(folder, Player::SelectedSection));
    return Capture();
}

void PortraitCamera::references(platform::RefVisitor& v) {
    v.ref("Camera", Camera);
    v.ref("LoadMenu", LoadMenu);
    v.ref("Subject", Subject);
    v.value("frameCentreX", frameCentreX);
    v.value("frameCentreY", frameCentreY);
    v.value("frameHalfHeight", frameHalfHeight);
}

platform::InvokeResult PortraitCamera::invoke(std::string_view operation, std::string_view) {
    if (operation == "Capture")
        Capture();
    else if (operation == "CaptureSmallPortrait")
        CaptureSmallPortrait();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}
}  // namespace game
