#pragma once
// How the older item buttons (BTNItem, BTNAccessories, BTN_InstantiateACC) keep the stage list in
// layer order: the new item at the head, and the list purged of what is off and numbered again.
namespace platform {
class SceneObject;
}

namespace game {

class ActiveItems;

// Puts the item at the head with the highest order, one below for every other entry.
void insertAtHead(ActiveItems& r, platform::SceneObject* item);
// Drops what is off from the stage list (an older item's own magnet sends it home when
// `sendOlderHome`) and numbers the rest from the front.
void purgeAndRenumber(ActiveItems& r, bool sendOlderHome);

}  // namespace game
