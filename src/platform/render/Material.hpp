#pragma once
// Material: how a sprite's pixels are turned into colour, shared between every sprite that uses it.
//
//   auto hair = platform::Material::create("Hair", platform::ShaderKind::GradientMap);
//   hair->setTexture("_GradientMap", platform::makeGradientMap({{0, dark}, {255, light}}));
//   renderer->setMaterial(hair);           // every renderer holding `hair` recolours together
//
// Materials are held by std::shared_ptr: changing one changes every sprite that points at it, which
// is how the colour editor recolours all pieces of a hair style at once. Two shaders exist:
//   PlainSprite  draws the sprite's own colours; it ignores every texture, "_GradientMap" included.
//   GradientMap  reads each pixel's grey level and looks it up in the 256x1 "_GradientMap" strip
//                (see GradientMap.hpp); without that texture it draws like PlainSprite.
// Every change marks a visual change in each engine whose sprites took the material (shownBy(), which
// SpriteRenderer and UiImage call), so its renderer recomposes; a material knows no engine otherwise.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.hpp"

namespace platform {

enum class ShaderKind { PlainSprite, GradientMap };

inline constexpr std::string_view kGradientMapTexture = "_GradientMap";

class Material {
   public:
    Material(std::string name, ShaderKind shader);
    static std::shared_ptr<Material> create(std::string name, ShaderKind shader = ShaderKind::PlainSprite);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind shader);

    void setTexture(std::string_view name, std::shared_ptr<const Image> texture);  // null removes it
    std::shared_ptr<const Image> texture(std::string_view name) const;
    bool hasTexture(std::string_view name) const { return texture(name) != nullptr; }

    // The gradient strip this material recolours with, or null when it draws plain colours.
    std::shared_ptr<const Image> activeGradientMap() const;

    // An engine's visual revision (Engine::revisionToken) to bump on every change.
    void shownBy(std::weak_ptr<std::uint64_t> revision);

   private:
    void markVisualChange();
    std::string name_;
    ShaderKind shader_;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> textures_;
    std::vector<std::weak_ptr<std::uint64_t>> revisions_;
};

}  // namespace platform
