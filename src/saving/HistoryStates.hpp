#pragma once
// HistoryStates: the undo controller on "ScriptHolder". It records the look as numbered undo
// states; the registry asks it for one after every change of the look.
#include "platform/Behaviour.hpp"

namespace game {

class HistoryStates : public platform::BehaviourOf<HistoryStates> {
public:
    // Records the current look as a new undo state. Undo states come with the save files.
    void saveHistorystate() {}
    void DeleteAllHistoryStates() {}
};

}  // namespace game
