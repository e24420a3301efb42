#pragma once
// The stage's pictures, sounds and settings: the picture mode with the camera and the share button,
// the flash and the notice over everything, the volume sliders and the Leave button beside the
// settings, the rating card, the music and a sound for every tap.
#include "content/Wardrobe.hpp"

namespace content {

// After the rest of the stage is built and the registry wired.
void buildPicturesAndSettings(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
