#pragma once
// HistoryStates: the undo controller on "ScriptHolder". It records the look as numbered undo
// states; the registry asks it for one after every change of the look. A recording fills the
// working fields below, which then become one HistoryData record in the state's file.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "saving/KeyedTable.hpp"

namespace game {

class HistoryStates : public platform::BehaviourOf<HistoryStates> {
   public:
    // One set per run of the game.
    static inline int HistoryStateVersion = 0;
    static inline bool HistoryOverwriteHistory = false;
    static inline bool HistoryStateFileExists = false;

    IntTable savedints;
    PositionTable itemVector;
    BoolTable savedflip;
    std::vector<std::string> FlippedNames;  // nothing fills it
    int HistoryselectedPose = 0, HistoryselectedColour = 0;
    bool HistoryBaseLegsHidden = false, HistoryCustomPoseButNoHandsLeft = false,
         HistoryCustomPoseButNoHandsRight = false, HistoryEyesCovered = false,
         HistoryCustomPoseAndHandsLeft = false, HistoryCustomPoseAndHandsRight = false,
         ThereHasBeenMovement = false;

    // Records the current look as a new undo state. Undo states come with the undo step.
    void saveHistorystate() {}
    void DeleteAllHistoryStates() {}
};

}  // namespace game
