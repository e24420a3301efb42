#pragma once
// The two moves every colour choice is made of. Giving a piece a material only changes which shared
// material its sprite refers to; setting a piece's gradient map writes the "_GradientMap" texture
// of the material the sprite refers to at that moment, so every sprite and picture sharing that
// material recolours with it. Both pass over objects without a sprite and say whether they had one.
// The click sound of the colour choices is the audio source on the registry's BTNSound.
#include <memory>

#include "platform/render/Image.hpp"
#include "platform/render/Material.hpp"

namespace platform {
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace game {

class ActiveItems;

platform::SpriteRenderer* spriteRendererOf(platform::SceneObject* piece);
bool giveMaterial(platform::SceneObject* piece, std::shared_ptr<platform::Material> material);
bool setGradientMap(platform::SceneObject* piece, std::shared_ptr<const platform::Image> map);
void playClick(const ActiveItems& registry);

}  // namespace game
