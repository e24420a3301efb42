#pragma once
// SpriteMask: a sprite shape that sprites can be cut to (VisibleInsideMask) or cut out of
// (VisibleOutsideMask); see SpriteRenderer::setMaskInteraction.
//
//   auto* m = hat->add<platform::SpriteMask>();
//   m->setSprite(hatShape);
//   m->setLayerRange("Hair", "Hair");          // only cuts hair; without a range it acts on all layers
//   m->setOrderRange(0, 10);                   // optionally, only orders 0..10 within that range
//
// The mask covers a pixel by its sprite's alpha there (soft edges stay soft; overlapping masks add
// up like paint). It is shown while it is active and enabled and has a sprite; it is never drawn
// itself. The range is inclusive at both ends: a sprite on layer L with order O is acted on when
// back <= L <= front, and with an order range also (back, orderMin) <= (L, O) <= (front, orderMax)
// in that order. Layers are names (unknown names sort as "Default") or indexes. Setters mark a
// visual change.
#include <optional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/render/Sprite.hpp"

namespace platform {

class SpriteMask : public BehaviourOf<SpriteMask> {
   public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite);

    void setLayerRange(const std::string& backLayer, const std::string& frontLayer);
    void setLayerRange(int backLayerIndex, int frontLayerIndex);
    void setOrderRange(int backOrder, int frontOrder);
    void clearRange();  // acts on every layer and order again

    bool shown() const;
    bool actsOn(int layerIndex, int order) const;
    Affine pixelToWorld() const;

    void onEnable() override;
    void onDisable() override;

   private:
    struct Bound {
        std::string layer;  // used when set, else index
        int index = 0;
        int resolve(const Engine* engine) const;
    };
    Sprite sprite_;
    std::optional<Bound> back_, front_;
    std::optional<int> backOrder_, frontOrder_;
};

}  // namespace platform
