/*
 * Passes a press or a lone flash to the PictureRun on ScriptHolder; the button hands over itself,
 * so the runner can read its wiring and call its overrides.
 */
#include "pictures/PictureButton.hpp"

#include "pictures/PictureRun.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void PictureButton::press() {
    auto* run = ScriptHolder ? ScriptHolder->get<PictureRun>() : nullptr;
    if (!run) {
        platform::Log::error("Picture: the button " + object()->name() + " has no picture runner wired");
        return;
    }
    run->take(*this);
}

void PictureButton::FadeImage() {
    // Unlike press(), this passes over a missing runner without a log line, and a picture in
    // progress does not hold it back.
    if (auto* run = ScriptHolder ? ScriptHolder->get<PictureRun>() : nullptr) run->flash(img);
}

void PictureButton::references(platform::RefVisitor& v) {
    v.ref("panel1", panel1);
    v.ref("Canvas", Canvas);
    v.ref("img", img);
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("notice", notice);
}

bool PictureButton::logResult(bool delivered, const std::string& line) {
    if (delivered)
        platform::Log::info(line);
    else
        platform::Log::error(line);
    return delivered;
}

}  // namespace game
