#pragma once
// The edit tools beside the stage: which tool behaviour each round button carries and calls.
#include "content/Wardrobe.hpp"

namespace content {

// After the edit buttons are built.
void wireEditTools(platform::Scene& scene, const StageParts& parts);

}  // namespace content
