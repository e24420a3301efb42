#pragma once
// The registry's colour lists, gathered in its creation step: the hair palette's buttons, the pieces
// a hair colour recolours (the hair placed in the scene, the extra hair pieces and the wardrobe's
// hair buttons), the skin palette's buttons and the girl's skin sprites. The registry operations
// that re-apply the recorded colours live beside it (ActiveItemsColours.cpp).
namespace game {

class ActiveItems;

void gatherColourLists(ActiveItems& registry);

}  // namespace game
