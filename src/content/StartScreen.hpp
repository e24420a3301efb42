#pragma once
// The scenes before the stage: "First", which only makes the run's loading screen and passes on,
// and "Start", the start screen with the title, the girl, Play, the language chooser and quit.
// The language chooser's pop-up is shared with the stage's settings.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.hpp"
#include "content/Texts.hpp"

namespace platform {
class Label;
}

namespace content {

inline constexpr const char* kFirstScene = "First";
inline constexpr const char* kStartScene = "Start";

void buildFirst(platform::Scene& scene, const Assets& assets);
void buildStart(platform::Scene& scene, const Assets& assets, const std::vector<WardrobeCategory>& catalogue);

class UiBuilder;
// A pop-up of the five languages, each written in itself; a choice calls L1English() ...
// L5TraditionalChinese() on the behaviours of `target` and closes the pop-up, as does a tap beside it.
platform::SceneObject* buildLanguagePopup(UiBuilder& ui, platform::SceneObject* parent,
                                          platform::SceneObject* target);
// The labels of the scene (and of the run's loading screen) that show a slot of the text table.
std::vector<std::pair<std::string, platform::SceneObject*>> slottedLabels(platform::Scene& scene);
// The text table, shared by the screens that read it.
std::shared_ptr<const std::map<std::string, std::map<std::string, std::string>>> textTable(
    const Assets& assets);

// The girl in her default look, as the start screen shows her: her body and the catalogue's
// default pieces, drawn on the body grid under `parent`.
platform::SceneObject* buildDefaultGirl(platform::Scene& scene, const Assets& assets,
                                        const std::vector<WardrobeCategory>& catalogue);

}  // namespace content
