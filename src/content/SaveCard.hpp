#pragma once
// The save card: a save button beside the settings and reset buttons, and the card of slots over
// the wardrobe panel (a child of it, so it slides with it), with the portrait camera and the timed
// save and load flows on the registry's object.
#include "content/Wardrobe.hpp"

namespace content {

// After the wardrobe, the settings and the Player are built.
void buildSaveCard(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
