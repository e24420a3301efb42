#pragma once
// The stage's tutorial and its languages. The tutorial opens over the stage: its first page lays
// coach marks over the real interface, the others are cards of a title, a few lines and a small
// picture. The settings reach it again (TutorialBTN, which the registry also presses on a first
// run) and hold the language button, whose pop-up switches every label of the stage.
#include "content/Wardrobe.hpp"

namespace content {

void buildTutorial(platform::Scene& scene, const Assets& assets, const StageParts& parts);
// After every other part of the stage: the language behaviour gathers every label with a slot.
void buildLanguage(platform::Scene& scene, const Assets& assets, const StageParts& parts);

}  // namespace content
