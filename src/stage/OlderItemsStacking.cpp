/*
 * Keeps the stage list and the sprites' drawing orders in step, with the front of the list drawn
 * on top. One function puts an item at the head, the other drops hidden entries and closes the
 * gaps in the numbering.
 */
#include "stage/OlderItemsStacking.hpp"

#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/StageObjects.hpp"

namespace game {

// Erasing first keeps an item that is already listed from appearing twice. Orders 3, 2, 1 become
// 2, 1, 0, and the new item takes 4, the new length.
void insertAtHead(ActiveItems& r, platform::SceneObject* item) {
    std::erase(r.PlayerSelectedActiveItem, item);
    for (platform::SceneObject* e : r.PlayerSelectedActiveItem) setSortingOrder(e, sortingOrderOf(e) - 1);
    r.PlayerSelectedActiveItem.insert(r.PlayerSelectedActiveItem.begin(), item);
    setSortingOrder(item, static_cast<int>(r.PlayerSelectedActiveItem.size()));
}

void purgeAndRenumber(ActiveItems& r, bool sendOlderHome) {
    std::erase_if(r.PlayerSelectedActiveItem, [&](platform::SceneObject* e) {
        if (e && e->activeSelf()) return false;
        if (!e) return true;
        setSortingOrder(e, 0);
        if (auto* older = e->get<MoveSystem>(); older && sendOlderHome)
            e->setLocalPosition(older->resetPosition);
        return true;
    });
    // Counted after the purge: three remaining entries get 3, 2, 1.
    const int n = static_cast<int>(r.PlayerSelectedActiveItem.size());
    for (int i = 0; i < n; ++i) {
        setSortingOrder(r.PlayerSelectedActiveItem[i], n - i);
        platform::Log::info("highest sorting order:" + std::to_string(n));
        platform::Log::info("newSortingOrder:" + std::to_string(n - i));
        platform::Log::info("Sorting Order for this Item:" + std::to_string(n - i));
    }
}

}  // namespace game
