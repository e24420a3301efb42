/*
 * Reaches a piece's sprite through one lookup that accepts null, so callers can pass unset objects
 * and objects without a sprite alike; the click sound is looked up with the same tolerance.
 */
#include "colour/Recolour.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

platform::SpriteRenderer* spriteRendererOf(platform::SceneObject* piece) {
    return piece ? piece->get<platform::SpriteRenderer>() : nullptr;
}

bool giveMaterial(platform::SceneObject* piece, std::shared_ptr<platform::Material> material) {
    auto* sprite = spriteRendererOf(piece);
    if (!sprite) return false;
    sprite->setMaterial(std::move(material));
    return true;
}

bool setGradientMap(platform::SceneObject* piece, std::shared_ptr<const platform::Image> map) {
    auto* sprite = spriteRendererOf(piece);
    if (!sprite) return false;
    // A sprite without a material draws its own colours: there is nothing to recolour.
    if (const auto& material = sprite->material())
        material->setTexture(platform::kGradientMapTexture, std::move(map));
    // True means a sprite was found, even when it had no material and no map was written.
    return true;
}

void playClick(const ActiveItems& registry) {
    if (auto* source = registry.BTNSound ? registry.BTNSound->get<platform::AudioSource>() : nullptr)
        source->play();
}

}  // namespace game
