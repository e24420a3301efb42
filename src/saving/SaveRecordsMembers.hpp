#pragma once
// The members of the three save records in file order, for the code that writes or reads them
// (the Value form and the direct byte codecs). Internal to src/saving.
#include <type_traits>

#include "saving/SaveRecords.hpp"

namespace game {

// Each record lists its members once, in file order, for a visitor that writes or reads them.
template <class Record, class V>
void members(Record& d, V& v) {
    if constexpr (std::is_same_v<std::remove_const_t<Record>, PlayerData>) {
        v(d.level), v(d.health), v(d.storedValues), v(d.personalDetails), v(d.storage), v(d.storedPosValues),
            v(d.itemPos), v(d.SavedPositionList), v(d.saveNames), v(d.saveSlot), v(d.selectedSection),
            v(d.selectedPose), v(d.selectedColour), v(d.SecondSelectedColour), v(d.SelectedEyeColour),
            v(d.SelectedSkinColour), v(d.SelectedShirtColour), v(d.SelectedJacketColour),
            v(d.SelectedDressColour), v(d.SelectedBottomColour), v(d.BaseLegsHidden),
            v(d.CustomPoseButNoHandsLeft), v(d.CustomPoseButNoHandsRight), v(d.EyesCovered),
            v(d.CustomPoseAndHandsLeft), v(d.CustomPoseAndHandsRight), v(d.MainPanelClosed), v(d.savedflip);
    } else if constexpr (std::is_same_v<std::remove_const_t<Record>, HistoryData>) {
        v(d.storedValues), v(d.historystateversion), v(d.storage), v(d.storedPosValues), v(d.itemPos),
            v(d.SavedPositionList), v(d.saveNames), v(d.selectedPose), v(d.selectedColour),
            v(d.CustomNoHands), v(d.CustomHands), v(d.CustomLegs), v(d.BaseLegsHidden),
            v(d.CustomPoseButNoHandsLeft), v(d.CustomPoseButNoHandsRight), v(d.EyesCovered),
            v(d.CustomPoseAndHandsLeft), v(d.CustomPoseAndHandsRight), v(d.ThereHasBeenMovement),
            v(d.savedflip), v(d.FlippedNames);
    } else {
        v(d.SavedFileText);
    }
}

}  // namespace game
