#pragma once
// The wardrobe: item templates under their category holders on the girl, and the wardrobe panel
// with a tab per category and a page of item buttons per tab.
#include <vector>

#include "content/Catalogue.hpp"
#include "content/Content.hpp"

namespace content {

struct StageParts {
    platform::SceneObject* girl = nullptr;
    platform::SceneObject* scriptHolder = nullptr;
    platform::SceneObject* canvas = nullptr;
    std::shared_ptr<platform::Material> plain;  // the plain sprite material
    std::shared_ptr<platform::Material> hair, eyes, skin;
};

void buildWardrobe(platform::Scene& scene, const Assets& assets,
                   const std::vector<WardrobeCategory>& catalogue, const StageParts& parts);

}  // namespace content
