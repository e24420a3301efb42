#pragma once
// What a record keeps of the items worn now, shared by the undo states and the slots.
//
//   recordWornLook(registry, savedints, itemVector, savedflip);
#include <string>
#include <vector>

#include "saving/KeyedTable.hpp"

namespace game {

class ActiveItems;

// Each worn item under its recording key: its layer order, its recorded place and, when flipped,
// its flip. An item taken off keeps no entry, so a new copy given its name is not taken for it.
void recordWornLook(ActiveItems& r, IntTable& orders, PositionTable& places, BoolTable& flips);

// The recording keys of the worn items whose arm lies under the pose pressed after them. The
// record's pose flags tell this only of pose items, not of a garment that brings an arm.
std::vector<std::string> keysUnderPose(const ActiveItems& r);
// After a rebuild, which puts every item on over the pose: those worn items lie under it again.
void putUnderPoseAgain(ActiveItems& r, const std::vector<std::string>& keys);

}  // namespace game
