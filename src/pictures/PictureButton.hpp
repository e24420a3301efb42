#pragma once
// PictureButton: what the camera and the share button have in common. A press closes the wardrobe
// panel, waits for it (at most two seconds), hides the interface, captures the screen at the end of
// the frame and hands the picture on; then the interface comes back, and when the picture was taken
// care of the button's sound plays and a white flash fades over the screen.
//
// The sequence runs on PictureRun, the behaviour on `ScriptHolder`, which is never hidden: hiding the
// other button cannot stop a sequence half-way with the interface gone, and the two buttons share
// one in-progress guard, so a press on either while a picture is being taken does nothing.
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

class PictureButton : public platform::Behaviour {
   public:
    // The wardrobe panel's controller (PanelOpener): the press closes the panel through it and
    // waits for its girl's AnimationEnded. An object with only an animator (flag "ClosePanel") is
    // closed through the flag and waited for until its animation stops.
    platform::SceneObject* panel1 = nullptr;
    // The interface canvas; its group alpha and pointer blocking go off while the picture is taken.
    platform::SceneObject* Canvas = nullptr;
    // The full-screen white flash.
    platform::SceneObject* img = nullptr;
    // The object with PictureRun.
    platform::SceneObject* ScriptHolder = nullptr;
    // A short label that says how it went.
    platform::SceneObject* notice = nullptr;
    std::string savedText = "Saved to Pictures/DressUp";
    std::string notSavedText = "Picture not saved";

    bool ThisisbeingsavedRN = false;
    bool ThisScreenshothasbeensaved = false;

    // Starts the sequence unless a picture is being taken already.
    void press();
    // Starts the flash on its own.
    void FadeImage();

    // The icon on this button, and the other picture button (hidden while the picture is taken).
    virtual platform::SceneObject* attachedImage() const = 0;
    virtual platform::SceneObject* otherButton() const = 0;
    // Hands the PNG on; false when it went nowhere (the reason is in the log).
    virtual bool deliver(std::span<const std::uint8_t> png) = 0;
    // The notice shown when deliver() succeeded; empty for none.
    virtual std::string successNotice() const { return savedText; }

    void references(platform::RefVisitor& v) override;

   protected:
    // Logs a delivery's result line, as an error when it failed; gives `delivered` back.
    static bool logResult(bool delivered, const std::string& line);
};

}  // namespace game
