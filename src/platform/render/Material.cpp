/*
 * Holds a shader choice and named textures, and tells whoever shows the material about changes by
 * bumping their revision counters. shownBy() registers a counter, and the setters reach them all
 * through markVisualChange() when a value really changes.
 */
#include "platform/render/Material.hpp"

#include <algorithm>

namespace platform {

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::create(std::string name, ShaderKind shader) {
    return std::make_shared<Material>(std::move(name), shader);
}

void Material::shownBy(std::weak_ptr<std::uint64_t> revision) {
    // Compares ownership, which needs no lock(): two weak pointers share a counter when neither
    // orders before the other.
    auto same = [&](const std::weak_ptr<std::uint64_t>& r) {
        return !r.owner_before(revision) && !revision.owner_before(r);
    };
    // Dropping dead counters here keeps the list from growing as their owners go.
    std::erase_if(revisions_, [](const auto& r) { return r.expired(); });
    if (std::none_of(revisions_.begin(), revisions_.end(), same)) revisions_.push_back(std::move(revision));
}

void Material::markVisualChange() {
    for (const auto& r : revisions_)
        if (auto counter = r.lock()) ++*counter;
}

void Material::setShader(ShaderKind shader) {
    if (shader_ == shader) return;
    shader_ = shader;
    markVisualChange();
}

void Material::setTexture(std::string_view name, std::shared_ptr<const Image> texture) {
    auto it = textures_.find(name);
    // Removing a texture that was not there changes nothing, so it returns without a mark.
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
    // An empty strip counts as none.
    return map && !map->empty() ? map : nullptr;
}

}  // namespace platform
