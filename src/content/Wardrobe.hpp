#pragma once
// The wardrobe: item templates under their category holders on the girl, and the wardrobe panel
// with a tab per category and a page of item buttons per tab.
#include <string>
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

// A category's buttons fill pages of this many (poses keep to one page, two rows of five at most),
// and an area's page tabs serve kMaxPages pages.
inline constexpr std::size_t kItemsPerPage = 4, kPosesPerPage = 10, kMaxPages = 5;
std::size_t pagesOf(const WardrobeCategory& category);
// Throws CatalogueError, saying which tab, when a category does not fit the wardrobe's pages.
void checkWardrobeLayout(const std::vector<WardrobeCategory>& catalogue);

// The text table's slot that names a tab ("Back hair" -> "TabBackhair").
std::string tabSlot(const std::string& word);

void buildWardrobe(platform::Scene& scene, const Assets& assets,
                   const std::vector<WardrobeCategory>& catalogue, const StageParts& parts);

}  // namespace content
