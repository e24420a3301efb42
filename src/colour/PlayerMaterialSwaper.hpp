#pragma once
// PlayerMaterialSwaper: before its first frame, gives the sprite of `Object` the material
// `Material1`, so a piece can start on a different shared material than the one it was built with.
#include <memory>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Material.hpp"

namespace game {

class PlayerMaterialSwaper : public platform::BehaviourOf<PlayerMaterialSwaper> {
   public:
    platform::SceneObject* Object = nullptr;
    std::shared_ptr<platform::Material> Material1;

    void start() override;
    void references(platform::RefVisitor& v) override;
};

}  // namespace game
