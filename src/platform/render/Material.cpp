#include "platform/render/Material.hpp"

#include "platform/core/detail/Revision.hpp"

namespace platform {

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::create(std::string name, ShaderKind shader) {
    return std::make_shared<Material>(std::move(name), shader);
}

void Material::setShader(ShaderKind shader) {
    if (shader_ == shader) return;
    shader_ = shader;
    markVisualChange();
}

void Material::setTexture(std::string_view name, std::shared_ptr<const Image> texture) {
    auto it = textures_.find(name);
    if (!texture) {
        if (it == textures_.end()) return;
        textures_.erase(it);
    } else if (it == textures_.end()) {
        textures_.emplace(std::string(name), std::move(texture));
    } else {
        if (it->second == texture) return;
        it->second = std::move(texture);
    }
    markVisualChange();
}

std::shared_ptr<const Image> Material::texture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<const Image> Material::activeGradientMap() const {
    if (shader_ != ShaderKind::GradientMap) return nullptr;
    auto map = texture(kGradientMapTexture);
    return map && !map->empty() ? map : nullptr;
}

}  // namespace platform
