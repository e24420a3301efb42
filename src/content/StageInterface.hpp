#pragma once
// The stage's controls beside the wardrobe: the edit buttons down the right-hand side, the settings
// button with its overlay (the magnet slider) and the colour bubble with the clothes' colour choices.
#include "content/Wardrobe.hpp"

namespace content {

void buildEditButtons(platform::Scene& scene, const Assets& assets, const StageParts& parts);
void buildSettings(platform::Scene& scene, const Assets& assets, const StageParts& parts);
void buildDeleteBar(platform::Scene& scene, const Assets& assets, const StageParts& parts);
void buildColourBubble(platform::Scene& scene, const Assets& assets, const StageParts& parts);
// The slides of the side panel and the palette with their handle and button, the full-screen
// picture view; after the palette and the edit buttons are built.
void buildPanelControls(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
