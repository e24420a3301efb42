#pragma once
// Player: the save-slot controller on the "Player" object. A slot save copies the look into its
// working fields and tables, which then become one PlayerData record in the slot's file; the file
// number of the next save, load or delete is SelectedSection.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "saving/KeyedTable.hpp"

namespace game {

class Player : public platform::BehaviourOf<Player> {
   public:
    static inline int SelectedSection = 0;

    platform::SceneObject* ScriptHolder = nullptr;

    int saveslot = 0, selectedPose = 0, selectedColour = 0, SecondSelectedColour = 0, SelectedEyeColour = 0,
        SelectedSkinColour = 0, SelectedShirtColour = 0, SelectedJacketColour = 0, SelectedDressColour = 0,
        SelectedBottomColour = 0;
    bool BaseLegsHidden = false, CustomPoseButNoHandsLeft = false, CustomPoseButNoHandsRight = false,
         EyesCovered = false, CustomPoseAndHandsLeft = false, CustomPoseAndHandsRight = false;
    bool MainPanelClosed = false;  // nothing sets it; it goes into every record
    int level = 3, health = 40;

    IntTable savedints;
    PositionTable itemVector;
    BoolTable savedflip;
    // Emptied at each save and never filled.
    IntTable storage;
    FloatTable savedpos;
    std::vector<float> savedPosList;

    void references(platform::RefVisitor& v) override { v.ref("ScriptHolder", ScriptHolder); }
};

}  // namespace game
