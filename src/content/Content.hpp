#pragma once
// The content: what the game's scenes hold. This is the only code that knows which objects a
// scene has, what they are called and which art they show; the game's behaviours find them by the
// names given here. Art comes from SVG files in the content folder, drawn on one body grid.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogue.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {
class ArtCache;
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

// Where the content lives, and the art loaded from it (the engine's art cache). Copies share the
// loaded art.
class Assets {
   public:
    Assets(std::filesystem::path folder, std::shared_ptr<platform::ArtCache> cache);
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path art(const std::string& name) const { return folder_ / "art" / (name + ".svg"); }
    platform::ArtCache& artCache() const { return *cache_; }

   private:
    std::filesystem::path folder_;
    std::shared_ptr<platform::ArtCache> cache_;
};

// The scenes in build order. Scene 0 is the one the game starts with. The wardrobe catalogue is
// read here; a catalogue that cannot be read or holds a bad value throws CatalogueError.
void registerScenes(platform::SceneManager& scenes, const Assets& assets);
// Their names in the same order, known without reading any content.
std::vector<std::string> sceneNames();
// The stage at once, or in the steps that registerScenes gives the scene manager.
void buildStage(platform::Scene& scene, const Assets& assets, const std::vector<WardrobeCategory>& catalogue);
std::vector<platform::SceneManager::Step> stageSteps(
    platform::Scene& scene, const Assets& assets,
    std::shared_ptr<const std::vector<WardrobeCategory>> catalogue);

inline constexpr const char* kStageScene = "Stage";

}  // namespace content
