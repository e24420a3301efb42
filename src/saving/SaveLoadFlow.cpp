/*
 * Runs one slot save or load at a time as a timed routine. begin() checks the tap, selects the
 * slot, takes its file number, closes the panel and starts run(), which waits, writes the labels
 * and then saves or loads. Player::SelectedSection is shared with the slot pages, so the number
 * travels as an argument and is put back after the waits. The notice has a routine of its own, so
 * busy ends without waiting for it.
 */
#include "saving/SaveLoadFlow.hpp"

#include "menus/CheckifAnimationEnded.hpp"
#include "menus/PanelOpener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/Player.hpp"
#include "saving/PortraitCamera.hpp"
#include "saving/SaveSlotPicture.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

using platform::Log;
using platform::SceneObject;

namespace {

Player* playerOf(const ActiveItems& r) {
    return r.PlayerwithScript ? r.PlayerwithScript->get<Player>() : nullptr;
}

PanelOpener* openerOf(const ActiveItems& r) {
    return r.PanelOpener ? r.PanelOpener->get<PanelOpener>() : nullptr;
}

// Null when the opener, its panel or the flag component is not there; panelClosed() takes that as
// closed, so a scene without the panel does not wait for the deadline.
const CheckifAnimationEnded* panelFlag(const ActiveItems& r) {
    const PanelOpener* opener = openerOf(r);
    return opener && opener->Panel ? opener->Panel->get<CheckifAnimationEnded>() : nullptr;
}

void select(Player& player, int slot) {
    if (slot == 1) player.Selectedslot1();
    if (slot == 2) player.Selectedslot2();
    if (slot == 3) player.Selectedslot3();
}

// Slots count from 1 and the widgets from 0: slot 1 is SaveSlot0. Anything but 1 or 2 gives
// SaveSlot2, so the range must be checked first, as begin() does.
SceneObject* pictureWidget(const ActiveItems& r, int slot) {
    return slot == 1 ? r.SaveSlot0 : slot == 2 ? r.SaveSlot1 : r.SaveSlot2;
}

}  // namespace

bool SaveLoadFlow::Save(int slot) { return begin(slot, true); }
bool SaveLoadFlow::Load(int slot) { return begin(slot, false); }

bool SaveLoadFlow::begin(int slot, bool save) {
    ActiveItems* r = registryOf(ScriptHolder);
    Player* player = r ? playerOf(*r) : nullptr;
    if (!player || slot < 1 || slot > 3) return false;
    if (busy) {
        Log::info("A slot is being saved or loaded; the tap is ignored");
        return false;
    }
    // Set only after the checks, so a refused tap leaves nothing to undo. From here run() must
    // clear it on each way out, or onDisable() when the routine is stopped.
    busy = true;
    // The slot is the one tapped, whatever the page shows by the time the panel is away.
    select(*player, slot);
    const int fileNumber = Player::SelectedSection;
    if (PanelOpener* opener = openerOf(*r)) opener->CloseThisPanel();
    startRoutine(run(slot, fileNumber, save));
    return true;
}

bool SaveLoadFlow::panelClosed() const {
    ActiveItems* r = registryOf(ScriptHolder);
    const CheckifAnimationEnded* flag = r ? panelFlag(*r) : nullptr;
    return !flag || flag->AnimationEnded;
}

platform::Routine SaveLoadFlow::run(int slot, int fileNumber, bool save) {
    const double deadline = engine()->time() + kMaxWaitSeconds;
    while (!panelClosed() && engine()->time() < deadline) co_await platform::nextFrame();
    if (!panelClosed()) Log::info("The panel did not report its end in time; going on");
    co_await platform::waitSeconds(kSettleSeconds);
    // Looked up afresh, not carried over from begin(): frames have passed and the objects may have
    // changed.
    ActiveItems* r = registryOf(ScriptHolder);
    Player* player = r ? playerOf(*r) : nullptr;
    if (!player) {
        busy = false;
        co_return;
    }
    const bool labelsWritten = player->writeSlotLabels(*r);
    // The tapped slot is the selected one again, whatever the page showed meanwhile; its file
    // number goes to the save itself.
    Player::SelectedSection = fileNumber;
    if (save) {
        // SavePlayer() stands first in the test, so the look is written even when the labels were
        // not; the notice then still reports a failure and no portrait is taken.
        if (player->SavePlayer(fileNumber) && labelsWritten) {
            auto* camera = r->SaveLoadCamera ? r->SaveLoadCamera->get<PortraitCamera>() : nullptr;
            const bool pictureKept = camera && camera->Capture(fileNumber);
            if (auto* sound = shutter ? shutter->get<platform::AudioSource>() : nullptr) sound->play();
            showNotice(pictureKept ? savedText : savedNoPictureText);
        } else {
            showNotice(notSavedText);
        }
        // The card shown again after the portrait refreshed every slot, selecting each in turn.
        Player::SelectedSection = fileNumber;
        // Refreshed after a failed save as well, so the widget is brought up to date whatever the
        // outcome.
        if (auto* picture =
                pictureWidget(*r, slot) ? pictureWidget(*r, slot)->get<SaveSlotPicture>() : nullptr)
            picture->RefreshSavedImages();
    } else {
        player->LoadPlayer(fileNumber);
    }
    busy = false;
}

void SaveLoadFlow::showNotice(const std::string& text) {
    if (!notice) return;
    if (auto* label = notice->get<platform::Label>())
        label->setText(text);
    else if (auto* inner = notice->getInChildren<platform::Label>(true))
        inner->setText(text);
    // An earlier notice still has its hide pending. Left running, one shown 1.5 s ago would hide
    // the new text after 0.5 s instead of the full 2 s.
    if (notice_) stopRoutine(notice_);
    notice_ = startRoutine(noticeRoutine());
}

// Uses notice unchecked: showNotice(), which starts it, has already returned on null.
platform::Routine SaveLoadFlow::noticeRoutine() {
    notice->setActive(true);
    co_await platform::waitSeconds(kNoticeSeconds);
    notice->setActive(false);
}

// The routines stop with the object; the next tap must not find the flow still busy.
void SaveLoadFlow::onDisable() { busy = false; }

void SaveLoadFlow::references(platform::RefVisitor& v) {
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("notice", notice);
    v.ref("shutter", shutter);
    v.value("busy", busy);
}

platform::InvokeResult SaveLoadFlow::invoke(std::string_view operation, std::string_view argument) {
    if (operation != "Save" && operation != "Load") return platform::InvokeResult::UnknownOperation;
    if (argument != "1" && argument != "2" && argument != "3") return platform::InvokeResult::BadArgument;
    // The argument is one digit by now, so '2' - '0' gives slot 2. A tap ignored because a flow is
    // running still answers Done.
    begin(argument[0] - '0', operation == "Save");
    return platform::InvokeResult::Done;
}

}  // namespace game
