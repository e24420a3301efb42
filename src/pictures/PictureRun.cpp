/*
 * Takes a picture through a chain of routines. take() starts the closing of the panel and
 * waitRoutine; that one hides the interface and starts saveRoutine, which starts captureRoutine
 * and waits for the button's ThisScreenshothasbeensaved. The outcome travels back in delivered_,
 * and the saved canvas state lets showInterface undo what hideInterface did. The guards set at the
 * start are released only at the end of saveRoutine.
 */
#include "pictures/PictureRun.hpp"

#include <vector>

#include "menus/CheckifAnimationEnded.hpp"
#include "menus/PanelOpener.hpp"
#include "pictures/PictureButton.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Png.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Ui.hpp"
#include "stage/CopySparkle.hpp"

namespace game {

using platform::Log;
using platform::SceneObject;

namespace {

// Only the drawing changes; the object stays active, so its other behaviours carry on.
void drawImage(SceneObject* o, bool on) {
    if (auto* graphic = o ? o->get<platform::UiGraphic>() : nullptr) graphic->setDrawingEnabled(on);
}

platform::Animator* panelAnimator(const PictureButton& button) {
    return button.panel1 ? button.panel1->get<platform::Animator>() : nullptr;
}

PanelOpener* openerOf(const PictureButton& button) {
    return button.panel1 ? button.panel1->get<PanelOpener>() : nullptr;
}

// The girl's flag that her close animation ended; null when the panel has no girl to wait for.
const CheckifAnimationEnded* girlFlag(const PictureButton& button) {
    const PanelOpener* opener = openerOf(button);
    return opener && opener->Girl ? opener->Girl->get<CheckifAnimationEnded>() : nullptr;
}

// A PanelOpener, when there is one, has sole charge of the panel, and one already closed is left
// alone because OpenPanel would open it again. A bare animator is touched only if it has the flag
// and the flag is not yet set.
void closePanel(PictureButton& button) {
    if (PanelOpener* opener = openerOf(button)) {
        if (!opener->isClosed()) opener->OpenPanel();  // it toggles: an open panel closes
        return;
    }
    // A bare panel animation, without a controller.
    if (auto* animator = panelAnimator(button);
        animator && animator->hasParameter("ClosePanel") && !animator->getBool("ClosePanel"))
        animator->setBool("ClosePanel", true);
}

}  // namespace

// True means that the sequence has started, not that a picture was saved; the outcome shows later
// in the notice.
bool PictureRun::take(PictureButton& button) {
    if (busy || button.ThisisbeingsavedRN) return false;
    closePanel(button);  // the panel slides away first
    busy = true;
    // The routines keep this pointer across frames, so the button must outlive the sequence.
    startRoutine(waitRoutine(&button));
    return true;
}

// The girl's flag decides when there is one, and the animator is then not asked. A panel with
// neither counts as still, so the picture does not wait.
bool PictureRun::panelStillMoving(const PictureButton& button) const {
    if (const CheckifAnimationEnded* girl = girlFlag(button)) return !girl->AnimationEnded;
    const auto* animator = panelAnimator(button);
    return animator && animator->isPlaying();
}

platform::Routine PictureRun::waitRoutine(PictureButton* button) {
    button->ThisisbeingsavedRN = true;
    Log::info("Picture: waiting for the panel to close");
    // With a start at 10.0 the deadline is 12.0, and the wait ends on the first frame at or past
    // it. A panel already still costs no frame.
    const double deadline = engine()->time() + kMaxWaitSeconds;
    while (panelStillMoving(*button) && engine()->time() < deadline) co_await platform::nextFrame();
    if (panelStillMoving(*button)) Log::info("Picture: the panel did not stop in time; taking the picture");
    hideInterface(*button);
    startRoutine(saveRoutine(button));
}

void PictureRun::hideInterface(PictureButton& button) {
    if (auto* group = button.Canvas ? button.Canvas->get<platform::UiGroup>() : nullptr) {
        // Read before the zeroing below: a canvas at alpha 0.8 comes back at 0.8, not at 1.
        canvasAlpha_ = group->alpha();
        canvasBlocks_ = group->blocksRaycasts();
        group->setAlpha(0);
        group->setBlocksRaycasts(false);
    }
    drawImage(button.object(), false);
    drawImage(button.attachedImage(), false);
    if (SceneObject* other = button.otherButton()) other->setActive(false);
    // The last picture's flash and notice may still show; they must not be in this one.
    if (flash_) stopRoutine(flash_);
    // The flash routine is stopped first, as each of its steps switches the image on again.
    if (button.img) button.img->setActive(false);
    if (notice_) stopRoutine(notice_);
    if (button.notice) button.notice->setActive(false);
    // A picture holds the stage and the girl alone: every other canvas (the tutorial, a card)
    // stops drawing for it, its objects and their routines left as they are, and a copy's sparkle
    // ends now rather than in the picture.
    if (platform::Scene* scene = object()->scene()) {
        // Only canvases drawing at this moment are noted, so one that was already off is not
        // switched on afterwards. The button's own Canvas is left out because its group alpha
        // hides it.
        for (platform::Canvas* canvas : scene->findAll<platform::Canvas>())
            if (canvas->object() != button.Canvas && canvas->isActiveAndEnabled()) {
                canvas->setEnabled(false);
                hiddenCanvases_.push_back(canvas->object());
            }
        // Sparkles are not noted anywhere, so showInterface does not bring them back.
        for (CopySparkle* sparkle : scene->findAll<CopySparkle>()) sparkle->object()->setActive(false);
    }
    Log::info("Picture: interface hidden");
}

void PictureRun::showInterface(PictureButton& button) {
    if (auto* group = button.Canvas ? button.Canvas->get<platform::UiGroup>() : nullptr) {
        group->setAlpha(canvasAlpha_);
        group->setBlocksRaycasts(canvasBlocks_);
    }
    drawImage(button.object(), true);
    drawImage(button.attachedImage(), true);
    if (SceneObject* other = button.otherButton()) other->setActive(true);
    for (SceneObject* o : hiddenCanvases_)
        if (auto* canvas = o->get<platform::Canvas>()) canvas->setEnabled(true);
    // The next picture must start with an empty list, or it would also switch on canvases noted
    // for this one.
    hiddenCanvases_.clear();
    Log::info("Picture: interface back");
}

platform::Routine PictureRun::saveRoutine(PictureButton* button) {
    startRoutine(captureRoutine(button));
    while (!button->ThisScreenshothasbeensaved) co_await platform::nextFrame();
    // Reset for the next press; left set, the wait above would end at once and read delivered_
    // before the new capture had run.
    button->ThisScreenshothasbeensaved = false;
    // The interface returns before the flash and notice start, so they can be seen even if they
    // lie on a canvas hidden for the picture.
    showInterface(*button);
    if (delivered_) {
        if (auto* sound = button->object()->get<platform::AudioSource>()) sound->play();
        flash(button->img);
        if (const std::string text = button->successNotice(); !text.empty()) showNotice(button->notice, text);
    } else {
        showNotice(button->notice, button->notSavedText);
    }
    // The flash and notice may still be running when the guards open. A new press is accepted
    // then, and hideInterface stops both.
    button->ThisisbeingsavedRN = false;
    busy = false;
}

platform::Routine PictureRun::captureRoutine(PictureButton* button) {
    // The frame has to be drawn with the interface hidden before it is read.
    co_await platform::endOfFrame();
    // Starts as failed, so a missing renderer, an empty frame or a failed encoding needs no
    // assignment of its own.
    delivered_ = false;
    auto* renderer = engine()->service<platform::Renderer>();
    if (!renderer || renderer->frame().empty()) {
        Log::error("Picture not saved: there is no screen to capture");
    } else {
        const std::vector<std::uint8_t> png = platform::encodeOpaquePng(renderer->frame());
        if (png.empty())
            Log::error("Picture not saved: the picture could not be encoded");
        else
            delivered_ = button->deliver(png);
    }
    // Set after success and failure alike, since saveRoutine waits on it with the interface still
    // hidden.
    button->ThisScreenshothasbeensaved = true;
}

void PictureRun::flash(SceneObject* img) {
    if (!img) return;
    // Two flash routines on one image would set competing levels.
    if (flash_) stopRoutine(flash_);
    flash_ = startRoutine(flashRoutine(img));
}

// The level falls by each frame's time, so the flash lasts about a second at any frame rate; it
// ends fully transparent and switched off, and never catches a touch.
platform::Routine PictureRun::flashRoutine(SceneObject* img) {
    auto* image = img->get<platform::UiImage>();
    if (image) image->setRaycastTarget(false);
    // At 0.25 s a frame the levels shown are 1, 0.75, 0.5 and 0.25; the next is 0 and ends the
    // loop.
    for (float level = 1; level > 0; level -= engine()->deltaTime()) {
        img->setActive(true);
        if (image) image->setColor({1, 1, 1, level});
        co_await platform::nextFrame();
    }
    if (image) image->setColor({1, 1, 1, 0});
    img->setActive(false);
}

// The text goes to the notice's own label, or else to one among its children; with neither, the
// notice appears with its text unchanged.
void PictureRun::showNotice(SceneObject* notice, const std::string& text) {
    if (!notice) return;
    if (auto* label = notice->get<platform::Label>())
        label->setText(text);
    else if (auto* inner = notice->getInChildren<platform::Label>(true))
        inner->setText(text);
    // An earlier notice's timer would cut this one short: shown 1.5 s after the first, it would
    // vanish after 0.5 s instead of 2.
    if (notice_) stopRoutine(notice_);
    notice_ = startRoutine(noticeRoutine(notice));
}

platform::Routine PictureRun::noticeRoutine(SceneObject* notice) {
    notice->setActive(true);
    co_await platform::waitSeconds(kNoticeSeconds);
    notice->setActive(false);
}

}  // namespace game
