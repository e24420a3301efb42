#pragma once
// What a record keeps of the items worn now, shared by the undo states and the slots.
//
//   recordWornLook(registry, savedints, itemVector, savedflip);
#include "saving/KeyedTable.hpp"

namespace game {

class ActiveItems;

// Each worn item under its recording key: its layer order, its recorded place and, when flipped,
// its flip. An item taken off keeps no entry, so a new copy given its name is not taken for it.
void recordWornLook(ActiveItems& r, IntTable& orders, PositionTable& places, BoolTable& flips);

}  // namespace game
