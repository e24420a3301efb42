#pragma once
// HistoryStates: the undo controller on "ScriptHolder". After every change of the look the registry
// asks it to record the look as the next undo state, one file each ("<s>history.temp"), in a ring
// of MaxHistoryStateVersion states; the undo and redo buttons step back and forth through them and
// rebuild the stage from their files. A reset and a slot load change colours that a state's
// record does not hold, so the states on either side of one keep her colours beside their files
// ("<s>history.colours"), as she last had them there, and a step onto such a state brings them
// back. Its place in the ring and its counters live only in memory and start afresh with every run.
//
// Beside the counters that decide when the buttons light up, the controller keeps how many states
// with a file lie behind and ahead of the one shown (HistoryStatesBehind, HistoryStatesAhead): a
// button lights only when a state waits on its side, so after a reset, a slot load or a new change
// there is nothing stale to step into. A restore reads its file before it clears the stage: a
// missing or damaged file changes nothing, puts the state number back and unlights that button.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "saving/KeyedTable.hpp"
#include "saving/SaveRecords.hpp"
#include "stage/LookHistory.hpp"

namespace game {

class ActiveItems;

class HistoryStates : public platform::BehaviourOf<HistoryStates>, public LookHistory {
   public:
    // One set per run of the game: a controller's first record starts them afresh.
    static inline int HistoryStateVersion = 0;
    static inline bool HistoryOverwriteHistory = false;
    static inline bool HistoryStateFileExists = false;

    platform::SceneObject* ScriptHolder = nullptr;
    platform::SceneObject* Player = nullptr;  // carries the Player whose Btn_List a restore presses
    int MaxHistoryStateVersion = 20;
    int HistoryUndoCount = 0, HistoryRedoCount = 0, HistoryRedoMax = 0, HistoryUndoMemory = 0;
    // States with a file that undo (behind) and redo (ahead) can reach from the one shown.
    int HistoryStatesBehind = 0, HistoryStatesAhead = 0;

    IntTable savedints;
    PositionTable itemVector;
    BoolTable savedflip;
    std::vector<std::string> FlippedNames;  // nothing fills it
    int HistoryselectedPose = 0, HistoryselectedColour = 0;
    bool HistoryBaseLegsHidden = false, HistoryCustomPoseButNoHandsLeft = false,
         HistoryCustomPoseButNoHandsRight = false, HistoryEyesCovered = false,
         HistoryCustomPoseAndHandsLeft = false, HistoryCustomPoseAndHandsRight = false,
         ThereHasBeenMovement = false;
    platform::SceneObject* tempObj = nullptr;

    // Records the current look as the next state.
    void saveHistorystate();
    // Writes the current look over the state shown, without moving: a slot load puts its look in
    // the state the reset it began with recorded, so one undo goes back to the look before it.
    void RecordOverCurrentState();
    void Undo();
    void Redo();
    // Sets the button flags and counters for the state number as it stands.
    void HistoryCheckIfFileExists();
    // Rebuilds the stage from the file of the current state; false (and nothing changed) when there
    // is no usable record in it.
    bool LoadPrevious();
    void DeleteAllHistoryStates();

    // Keeps the registry's colours beside the state shown, for a restore of it to bring back.
    void keepColours() override;
    // The same, before a change that sets her colours anew: the next record leaves them be.
    void keepColoursOfLookLeft() override;

    // The registry's ask: a state after each change of the look, a reset's included.
    void recordLook() override { saveHistorystate(); }

    void start() override;
    void onQuit() override;

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    ActiveItems* registry() const;
    void beginRun();
    void fillFromStage(ActiveItems& r);
    bool writeState();
    // The buttons: lit by the counters' rules and with a state on their side.
    void lightByStates(ActiveItems& r);
    // Keeps the colours again as she leaves a state that keeps them.
    void refreshKeptColours();
    void refresh(ActiveItems& r);
    void steppedBack();
    void steppedForward();
    void restore(const HistoryData& data, ActiveItems& r);

    // What the counters' rules light; a button shows lit only with a state on its side as well.
    bool undoLit_ = false, redoLit_ = false;
    bool runBegun_ = false;
    bool shownStateKept_ = false;   // the state shown has its file
    bool leftColoursKept_ = false;  // kept for the change the next record holds
    // By state number, the keys of the items under the pose at that state, which its record cannot
    // hold; a state lives only as long as the run.
    std::map<int, std::vector<std::string>> underPoseOfState_;
};

}  // namespace game
