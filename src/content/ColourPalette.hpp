#pragma once
// The colour choices of the stage. The colour palette is a side panel on the left of the stage with
// four overlapping tabs (skin, eyes, hair, hair dye); each tab holds a grid of swatch buttons whose
// gradient maps recolour the shared skin, eye and hair materials. The colour bubble's clothing
// swatches get their colour behaviour here too, with one shared recolourable material per kind of
// garment. Built after the wardrobe (the pose arms are skin pieces) and before the registry is wired.
#include "content/Wardrobe.hpp"

namespace content {

void buildColourChoices(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
