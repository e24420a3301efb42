#pragma once
// PictureRun: runs the picture sequence of a PictureButton (see there), one at a time, on an object
// that stays shown, and owns the flash and the notice routines.
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

namespace game {

class PictureButton;

class PictureRun : public platform::BehaviourOf<PictureRun> {
   public:
    // The girl's close animation gets this long to end; a panel that never reports does not
    // keep the interface hidden.
    static constexpr double kMaxWaitSeconds = 2.0;
    static constexpr double kNoticeSeconds = 2.0;

    // True from a press until the interface is back.
    bool busy = false;

    // False when a picture is being taken already, or the button is not wired to take one.
    bool take(PictureButton& button);
    void flash(platform::SceneObject* img);
    void showNotice(platform::SceneObject* notice, const std::string& text);

   private:
    platform::Routine waitRoutine(PictureButton* button);
    platform::Routine saveRoutine(PictureButton* button);
    platform::Routine captureRoutine(PictureButton* button);
    platform::Routine flashRoutine(platform::SceneObject* img);
    platform::Routine noticeRoutine(platform::SceneObject* notice);
    bool panelStillMoving(const PictureButton& button) const;
    void hideInterface(PictureButton& button);
    void showInterface(PictureButton& button);

    platform::RoutineHandle flash_, notice_;
    float canvasAlpha_ = 1;
    bool canvasBlocks_ = true;
    bool delivered_ = false;
    // The canvases that stop drawing while a picture is taken, to draw again after it.
    std::vector<platform::SceneObject*> hiddenCanvases_;
};

}  // namespace game
