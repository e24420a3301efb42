#pragma once
// The second hair colour's scene content: the holders of the dye copies beside the hair holders,
// the two dye masks on the girl (a band from a soft wavy edge down, placed by the hair's length),
// the shared dye material, and the dye tab's switch that keeps the dye on a new hair.
#include "content/Wardrobe.hpp"

namespace content {

// After the girl and the wardrobe, before the registry is wired.
void buildHairDye(platform::Scene& scene, const Assets& assets, const StageParts& parts);
// After the colour palette: the switch on the dye tab's card, below its swatches.
void buildDyeSwitch(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
