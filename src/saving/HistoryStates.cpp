/*
 * Keeps an undo and redo history of the look in a ring of numbered files. Recording copies the
 * stage into this object's fields, writes them under the next number and drops whatever redo could
 * reach; a step moves the number, reads that file and rebuilds the stage from it.
 * HistoryStateVersion is shared state: the SaveHistory calls get the folder but no number, so it
 * must name the intended state before each of them. The older counters and file checks propose
 * whether a button lights, and the counts of states behind and ahead have the last word.
 */
#include "saving/HistoryStates.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "saving/ItemKeys.hpp"
#include "saving/Player.hpp"
#include "saving/SaveHistory.hpp"
#include "saving/WornLook.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

// The registry on ScriptHolder comes first, then one on this controller's own object. Callers
// treat null as nothing to do.
ActiveItems* HistoryStates::registry() const {
    if (ActiveItems* r = registryOf(ScriptHolder)) return r;
    return object() ? object()->get<ActiveItems>() : nullptr;
}

// Files left by an earlier run that did not quit are not this run's history.
void HistoryStates::beginRun() {
    // Set before anything else, so the record that called this does not clear the ring again.
    // HistoryStateVersion serves as the loop variable because the delete takes its number from
    // there; it ends at 0, which makes the first record state 1.
    runBegun_ = true;
    HistoryOverwriteHistory = false;
    HistoryStateFileExists = false;
    const SaveFolder folder = SaveFolder::of(engine());
    if (folder.storage())
        for (int i = 0; i <= MaxHistoryStateVersion; ++i) {
            HistoryStateVersion = i;
            SaveHistory::DeleteAllHistory(folder);
        }
    HistoryStateVersion = 0;
    HistoryStatesBehind = HistoryStatesAhead = 0;
    shownStateKept_ = false;
}

// Copies the stage into the fields that writeState saves, so it must run before it.
// HistoryStateVersion must already be the number being recorded, since the keys under the pose are
// filed by it; a reused number thereby replaces the keys of the look it held before.
void HistoryStates::fillFromStage(ActiveItems& r) {
    // The tables are emptied first, or items taken off since the last record would stay in this
    // one.
    itemVector.clear();
    savedints.clear();
    savedflip.clear();
    HistoryselectedPose = r.SelectedPose;
    HistoryselectedColour = r.SelectedColour;
    HistoryBaseLegsHidden = r.BaseLegsHidden;
    HistoryCustomPoseButNoHandsLeft = r.CustomPoseButNoHandsLeft;
    HistoryCustomPoseButNoHandsRight = r.CustomPoseButNoHandsRight;
    HistoryEyesCovered = r.EyesCovered;
    HistoryCustomPoseAndHandsLeft = r.CustomPoseAndHandsLeft;
    HistoryCustomPoseAndHandsRight = r.CustomPoseAndHandsRight;
    ThereHasBeenMovement = r.ThereHasBeenMovement;
    recordWornLook(r, savedints, itemVector, savedflip);
    underPoseOfState_[HistoryStateVersion] = keysUnderPose(r);
}

// A state that could not be written must not be restored later with an older look in its file.
bool HistoryStates::writeState() {
    // Relies on fillFromStage having just run: the file is written from this object's fields, not
    // from the stage.
    const SaveFolder folder = SaveFolder::of(engine());
    if (SaveHistory::SaveTempState(folder, *this)) return true;
    SaveHistory::DeleteFile(folder);
    platform::Log::error("Undo state " + std::to_string(HistoryStateVersion) +
                         " could not be written; undo does not reach back past it");
    return false;
}

void HistoryStates::saveHistorystate() {
    ActiveItems* r = registry();
    if (!r) return;
    if (!runBegun_) beginRun();
    // Must come before the number moves, as it writes beside the state being left. If
    // keepColoursOfLookLeft already did so, the registry may hold the new colours by now and a
    // refresh would overwrite the right ones. The exchange spends the flag, so it covers one
    // record.
    if (!std::exchange(leftColoursKept_, false)) refreshKeptColours();
    const SaveFolder folder = SaveFolder::of(engine());
    // Numbers run from 1 to the maximum and then start again at 1: with 20 states, the record
    // after state 20 becomes state 1. From then on HistoryOverwriteHistory stays set until
    // beginRun clears it, and stepping goes round the ring's end.
    if (HistoryStateVersion < MaxHistoryStateVersion) {
        HistoryStateVersion += 1;
    } else {
        HistoryOverwriteHistory = true;
        HistoryStateVersion = 1;
        SaveHistory::DeleteFile(folder);
    }
    // Colours kept with an earlier look of this number are not this look's.
    SaveHistory::DeleteColours(folder);
    fillFromStage(*r);
    // The new state overwrites the oldest of a full ring, and ends the branch that redo could reach.
    HistoryStatesBehind = shownStateKept_ ? std::min(HistoryStatesBehind + 1, MaxHistoryStateVersion - 1) : 0;
    HistoryStatesAhead = 0;
    // A failed write still leaves the states behind reachable from the look shown. The next record
    // then sets the count behind to 0, because this look would be a gap in the chain.
    shownStateKept_ = writeState();
    HistoryCheckIfFileExists();
    lightByStates(*r);
}

void HistoryStates::RecordOverCurrentState() {
    ActiveItems* r = registry();
    if (!r) return;
    // With no state recorded yet there is nothing to write over, so this becomes an ordinary
    // record.
    if (!runBegun_ || HistoryStateVersion < 1) {
        saveHistorystate();
        return;
    }
    // The number stays as it is: written over state 5, the look still has state 4 behind it. The
    // colours beside the old look go too, so a caller wanting them kept calls keepColours
    // afterwards, as Player::LoadPlayer does.
    fillFromStage(*r);
    SaveHistory::DeleteColours(SaveFolder::of(engine()));
    shownStateKept_ = writeState();
    HistoryStatesAhead = 0;
    if (!shownStateKept_) HistoryStatesBehind = 0;
    HistoryCheckIfFileExists();
    lightByStates(*r);
}

void HistoryStates::keepColours() {
    ActiveItems* r = registry();
    // Colours are kept only beside a state that has its file, since no step could return to one
    // without.
    if (!r || !shownStateKept_) return;
    if (!SaveHistory::SaveColours(SaveFolder::of(engine()), *r))
        platform::Log::error("The colours of undo state " + std::to_string(HistoryStateVersion) +
                             " could not be kept; undo back to it keeps the colours she has then");
}

// A state with colours beside it keeps them as she leaves it: a colour chosen there since is no
// state of its own, and a step back to the look must not take it from her.
void HistoryStates::refreshKeptColours() {
    leftColoursKept_ = false;
    if (shownStateKept_ && SaveHistory::HasColours(SaveFolder::of(engine()))) keepColours();
}

void HistoryStates::keepColoursOfLookLeft() {
    // Call this while the registry still holds the old colours. The flag is set even if nothing
    // was kept, and lasts until the next record, undo or redo.
    keepColours();
    leftColoursKept_ = true;
}

void HistoryStates::refresh(ActiveItems& r) { r.ActivateDeactivateUndoButtons(); }

void HistoryStates::lightByStates(ActiveItems& r) {
    // Combines the rules' answer with the counts without changing undoLit_ or redoLit_. The
    // registry's flags are set before refresh, which has it update the buttons.
    r.UndoBtnActive = undoLit_ && HistoryStatesBehind > 0;
    r.RedoBtnActive = redoLit_ && HistoryStatesAhead > 0;
    refresh(r);
}

void HistoryStates::HistoryCheckIfFileExists() {
    ActiveItems* registry = this->registry();
    if (!registry) return;
    ActiveItems& r = *registry;
    const int M = MaxHistoryStateVersion;
    // These are references, so the rules below change the members themselves, and s may come back
    // different: 0 or less becomes 1, and without a wrap anything above the maximum is brought
    // down to it. Undo and Redo rely on this by setting s to a candidate state and then calling
    // the check.
    int& s = HistoryStateVersion;
    int& U = HistoryUndoCount;
    int& R = HistoryRedoCount;
    int& RM = HistoryRedoMax;
    int& UM = HistoryUndoMemory;
    const SaveFolder folder = SaveFolder::of(engine());
    const bool wrapped = HistoryOverwriteHistory;
    auto fileThere = [&] {
        // The answer comes back through the static HistoryStateFileExists and concerns the state
        // HistoryStateVersion names at that moment.
        SaveHistory::CheckFileExists(folder);
        return HistoryStateFileExists;
    };
    // The undo half.
    if (wrapped) {
        // Once the ring has wrapped no file is looked for here; a missing one shows up when
        // LoadPrevious fails. With 20 states at most 19 steps back are counted, as the twentieth
        // state is the one shown.
        if (U < M - 1) {
            undoLit_ = true;
        } else {
            RM = U, UM = U, U = 0;
            undoLit_ = false;
        }
    } else if (s > 1 && s < M) {
        if (!fileThere()) {
            undoLit_ = false;
            U = 0;
        } else if (U < M - 1) {
            undoLit_ = true;
            RM = UM;
        } else {
            undoLit_ = false;
            U = 0;
            RM = M - 1;
        }
    } else if (s <= 0) {
        s = 1;
        undoLit_ = false;
        U = 0;
    } else if (s == 1) {
        undoLit_ = false;
    }
    // The redo half.
    if (wrapped) {
        redoLit_ = true;
    } else if (s > 1 && s < M) {
        if (!fileThere()) {
            redoLit_ = false;
        } else if (U >= M - 1) {
            RM = M - 1;
        } else if (R < UM) {
            // HistoryUndoMemory holds how many steps were undone, so redo stays lit while fewer
            // than that have been redone. After three undos it is 3, and the counts 0, 1 and 2
            // still light it.
            RM = UM;
            redoLit_ = true;
        } else {
            RM = UM;
            redoLit_ = false;
            R = 0;
        }
    } else if (s <= 0) {
        s = 1;
    } else if (s >= M) {
        s = M;
        redoLit_ = false;
        R = 0;
    }
    // A lit button needs a state on its side, whatever the counters say.
    lightByStates(r);
}

void HistoryStates::steppedBack() {
    // The look just left can be redone only if it has its file; if its write failed, the chain
    // ahead is cut to 0. The cap is one less than the ring, for the state shown. Call this after a
    // successful restore, while shownStateKept_ still describes the look left.
    HistoryStatesAhead = shownStateKept_ ? std::min(HistoryStatesAhead + 1, MaxHistoryStateVersion - 1) : 0;
    HistoryStatesBehind = std::max(HistoryStatesBehind - 1, 0);
    shownStateKept_ = true;
}

void HistoryStates::steppedForward() {
    // Mirrors steppedBack: a look left without a file cannot be undone to, and neither can those
    // before it.
    HistoryStatesBehind = shownStateKept_ ? std::min(HistoryStatesBehind + 1, MaxHistoryStateVersion - 1) : 0;
    HistoryStatesAhead = std::max(HistoryStatesAhead - 1, 0);
    shownStateKept_ = true;
}

// The state number always names the look shown: a step that restores nothing puts it back.
void HistoryStates::Undo() {
    ActiveItems* registry = this->registry();
    if (!registry) return;
    ActiveItems& r = *registry;
    const int M = MaxHistoryStateVersion;
    int& s = HistoryStateVersion;
    int& U = HistoryUndoCount;
    int& R = HistoryRedoCount;
    int& RM = HistoryRedoMax;
    int& UM = HistoryUndoMemory;
    // Done before the number moves, so that the colours land beside the state being left.
    refreshKeptColours();
    r.ThisisBeingLoadedHistory = true;
    // Steps back to `to` when the check lights undo there; a state whose file is gone is not
    // stepped into, and undo has nowhere left to go.
    auto stepBack = [&](int to) {
        const int from = s;
        // LoadPrevious reads whichever state the number names, so it moves first and is put back
        // on either refusal.
        s = to;
        if (!undoLit_ || HistoryStatesBehind <= 0) {
            s = from;
            return false;
        }
        if (!LoadPrevious()) {
            s = from;
            HistoryStatesBehind = 0;
            undoLit_ = false;
            return false;
        }
        steppedBack();
        return true;
    };
    if (HistoryOverwriteHistory) {
        if (U < M - 1) {
            const int from = s;
            // Going back from state 1 leads to the highest number, 20 by default. The check needs
            // s on the candidate, but stepBack needs it on the state shown to be able to put it
            // back, hence the detour through from and to.
            s = s == 1 ? M : s - 1;
            HistoryCheckIfFileExists();
            const int to = s;
            s = from;
            if (stepBack(to)) {
                U += 1, R = 0, RM = U, UM = U;
                HistoryCheckIfFileExists();
            }
        } else {
            RM = U, UM = U, U = 0;
            undoLit_ = false;
        }
    } else {
        if (s == 2) {
            // State 1 is outside the range the check tests for a file, so the count behind decides
            // here, and LoadPrevious finds out whether the file is usable.
            undoLit_ = HistoryStatesBehind > 0;
            if (stepBack(1)) {
                // The undone steps are remembered for redo before the count restarts. Recording
                // four states and undoing three times gives counts of 1 and 2, then 0 here with a
                // memory of 3.
                RM = UM = U + 1;
                U = 0, R = 0;
            }
            undoLit_ = false;
        }
        // After the branch above s is 1 or 2, so this one is taken and a single press cannot step
        // twice.
        if (s < 3) {
            undoLit_ = false;
            U = 0;
        } else {
            const int from = s;
            s -= 1;
            HistoryCheckIfFileExists();
            const int to = s;
            s = from;
            if (stepBack(to)) U += 1, R = 0, RM = U, UM = U;
        }
    }
    // On a first undo the check ran before HistoryUndoMemory was updated and may have turned redo
    // off; one step undone and none redone lights it again. lightByStates still wants a state
    // ahead.
    if (R == 0 && RM == 1) redoLit_ = true;
    r.ThisisBeingLoadedHistory = false;
    lightByStates(r);
}

void HistoryStates::Redo() {
    ActiveItems* registry = this->registry();
    if (!registry) return;
    ActiveItems& r = *registry;
    const int M = MaxHistoryStateVersion;
    int& s = HistoryStateVersion;
    int& U = HistoryUndoCount;
    int& R = HistoryRedoCount;
    refreshKeptColours();
    r.ThisisBeingLoadedHistory = true;
    const int from = s;
    const bool stateAhead = HistoryStatesAhead > 0;
    auto stepForward = [&](bool lit) {
        // The check has already moved s to the candidate, so a refusal puts back the number saved
        // at the start.
        if (!lit || !stateAhead) {
            s = from;
            return;
        }
        if (!LoadPrevious()) {
            s = from;
            HistoryStatesAhead = 0;
            redoLit_ = false;
            return;
        }
        steppedForward();
        U = 0;
        R += 1;
    };
    if (HistoryOverwriteHistory) {
        s = s == M ? 1 : s + 1;
        HistoryCheckIfFileExists();
        stepForward(redoLit_);
    } else if (s < M) {
        s += 1;
        HistoryCheckIfFileExists();
        // The last state of the ring is restored like any other, though the check unlights redo there.
        bool lit = redoLit_;
        if (s == M) {
            SaveHistory::CheckFileExists(SaveFolder::of(engine()));
            // For the last number the check sets redoLit_ to false and the redo count to 0, so the
            // file's presence decides instead.
            lit = HistoryStateFileExists;
        }
        stepForward(lit);
    } else {
        redoLit_ = false;
        R = 0;
    }
    // Every undone step has been redone: after three undos, the third redo brings the count to 3
    // and the button goes dark.
    if (R >= HistoryRedoMax) redoLit_ = false;
    r.ThisisBeingLoadedHistory = false;
    lightByStates(r);
}

bool HistoryStates::LoadPrevious() {
    // Works on the state HistoryStateVersion names and leaves the number and the counts alone;
    // Undo and Redo adjust those according to the result.
    ActiveItems* r = registry();
    if (!r) return false;
    platform::Log::info("LoadingHistoryStateVersion" + std::to_string(HistoryStateVersion));
    // The record first: without one the stage is not touched.
    auto data = SaveHistory::LoadTempState(SaveFolder::of(engine()));
    if (!data) {
        platform::Log::error("Undo state " + std::to_string(HistoryStateVersion) +
                             " holds no look; the stage is left as it was");
        return false;
    }
    restore(*data, *r);
    platform::Log::info("HistoryState:" + std::to_string(HistoryStateVersion));
    return true;
}

void HistoryStates::restore(const HistoryData& data, ActiveItems& r) {
    // The order matters. The old items go first, then pose, hair colour and legs are set, then
    // RebuildItems presses the wardrobe buttons. Those presses can change arms and eyes, so both
    // are set again from the record afterwards.
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem)
        if (e) e->setActive(false);
    r.PlayerSelectedActiveItem.clear();
    r.CustomPoseButNoHandsLeft = data.CustomPoseButNoHandsLeft;
    r.CustomPoseButNoHandsRight = data.CustomPoseButNoHandsRight;
    r.CustomPoseAndHandsLeft = data.CustomPoseAndHandsLeft;
    r.CustomPoseAndHandsRight = data.CustomPoseAndHandsRight;
    r.SelectedPose = data.selectedPose;
    r.CheckPoses();
    r.SelectedColour = data.selectedColour;
    r.GetSelectedHairColour();
    r.BaseLegsHidden = data.BaseLegsHidden;
    r.CheckBaseLegs();
    r.EyesCovered = data.EyesCovered;
    r.CheckCoverEyes();
    r.ThereHasBeenMovement = data.ThereHasBeenMovement;
    FlippedNames = data.FlippedNames;
    auto* player = Player ? Player->get<game::Player>() : nullptr;
    if (player) player->RebuildItems(data.itemPos, data.storedValues, data.savedflip, tempObj);
    // Looked up by the state number, which must therefore still be that of the state being
    // restored.
    if (const auto under = underPoseOfState_.find(HistoryStateVersion); under != underPoseOfState_.end())
        putUnderPoseAgain(r, under->second);
    r.ArmsAsRecorded(data.CustomPoseButNoHandsLeft, data.CustomPoseButNoHandsRight,
                     data.CustomPoseAndHandsLeft, data.CustomPoseAndHandsRight);
    // A state beside a reset or a slot load brings back the colours she had at it.
    if (SaveHistory::LoadColours(SaveFolder::of(engine()), r)) {
        r.GetSelectedHairColour();
        r.GetSelectedColour();
    }
    // The dye as a swatch puts it on the hair rebuilt, however the look was dyed; and the eyes
    // covered as recorded, whichever piece the rebuild pressed last.
    if (r.SecondHairOn) r.ShowDyeOnWornHair();
    r.EyesCovered = data.EyesCovered;
    r.CheckCoverEyes();
    // The older drag behaviour keeps its flip in the scale alone.
    for (const auto& [key, on] : data.savedflip) {
        platform::SceneObject* o = object()->scene() ? object()->scene()->find(key) : nullptr;
        if (!o) continue;
        // RebuildItems has already set flag and scale on items with DragandDrop; this handles
        // those with MoveSystem. Taking the absolute value first keeps a mirrored item mirrored:
        // an x scale of 0.8 or -0.8 ends as -0.8 either way.
        if (auto* older = o->get<MoveSystem>()) {
            if (older->ThisisFlipped) {
                platform::Vec3 scale = o->localScale();
                scale.x = -std::fabs(scale.x);
                o->setLocalScale(scale);
                platform::Log::info(
                    "ThisIsFlipped = true, it was saved as true, so it should be showing as flipped.");
            } else {
                o->setLocalScale(platform::Vec3{1, 1, 1});
            }
        } else if (!o->get<DragandDrop>()) {
            platform::Log::info("Doesn't contain MoveSystem or DragandDrop Script.");
        }
    }
    r.FitDefaultShirt();
    r.ActivateDeactivateMagnetButton();
    r.ActivateDeactivateFlipButton();
    r.ActivateDeactivateBringToTopButton();
    r.ActivateDeactivateDelButton();
}

void HistoryStates::DeleteAllHistoryStates() {
    const SaveFolder folder = SaveFolder::of(engine());
    for (int i = 0; i <= MaxHistoryStateVersion; ++i) {
        HistoryStateVersion = i;
        SaveHistory::DeleteAllHistory(folder);
    }
    // Leaves the number at the maximum, so the next record takes the wrapping path and becomes
    // state 1 with HistoryOverwriteHistory set. As runBegun_ is true, that record does not clear
    // the ring a second time.
    HistoryStateVersion = MaxHistoryStateVersion;
    HistoryStatesBehind = HistoryStatesAhead = 0;
    shownStateKept_ = false;
    runBegun_ = true;
}

void HistoryStates::start() {
    if (ActiveItems* r = registry()) {
        // A new controller has no states behind or ahead, so both buttons start dark.
        undoLit_ = false;
        lightByStates(*r);
    }
}

void HistoryStates::onQuit() {
    // If this is skipped, the files stay on disk until beginRun deletes them at the next run's
    // first record.
    if (object() && object()->scene()) DeleteAllHistoryStates();
}

void HistoryStates::references(platform::RefVisitor& v) {
    // The version, overwrite and file flags are static, so every controller reports the same
    // values for them.
    v.ref("ScriptHolder", ScriptHolder);
    v.ref("Player", Player);
    v.ref("tempObj", tempObj);
    v.value("HistoryStateVersion", HistoryStateVersion);
    v.value("HistoryOverwriteHistory", HistoryOverwriteHistory);
    v.value("HistoryStateFileExists", HistoryStateFileExists);
    v.value("MaxHistoryStateVersion", MaxHistoryStateVersion);
    v.value("HistoryUndoCount", HistoryUndoCount);
    v.value("HistoryRedoCount", HistoryRedoCount);
    v.value("HistoryRedoMax", HistoryRedoMax);
    v.value("HistoryUndoMemory", HistoryUndoMemory);
    v.value("HistoryStatesBehind", HistoryStatesBehind);
    v.value("HistoryStatesAhead", HistoryStatesAhead);
}

platform::InvokeResult HistoryStates::invoke(std::string_view operation, std::string_view) {
    // Done means the operation was known and ran, not that it had an effect: a LoadPrevious that
    // found no record also ends here. Called this way it restores the current state again without
    // moving through the ring.
    if (operation == "saveHistorystate")
        saveHistorystate();
    else if (operation == "Undo")
        Undo();
    else if (operation == "Redo")
        Redo();
    else if (operation == "HistoryCheckIfFileExists")
        HistoryCheckIfFileExists();
    else if (operation == "LoadPrevious")
        LoadPrevious();
    else if (operation == "DeleteAllHistoryStates")
        DeleteAllHistoryStates();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
