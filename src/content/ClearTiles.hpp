#pragma once
// The clear tiles of the wardrobe: the first cell of a tab's first page, a tap on which takes off
// everything of the tab's kind (see BTN_ClearCategory). Named after the tab: "BottomsClearBTN".
#include "content/Wardrobe.hpp"

namespace content {

class UiBuilder;

void buildClearTile(UiBuilder& ui, platform::SceneObject* page, const WardrobeCategory& category);
// Once every holder exists: the holders and the default button it names.
void wireClearTile(platform::Scene& scene, const WardrobeCategory& category, const StageParts& parts);

}  // namespace content
