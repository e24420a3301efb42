#pragma once
// Sprite: a picture and the point of it that sits on its object's position.
//
//   platform::Sprite s{image, {32, 48}, 100, "hair_front"};   // pivot 32 px right, 48 px down
//   renderer->setSprite(s);
//
// The pivot is in pixels from the image's top-left corner; pixelsPerUnit says how many image pixels
// make one world unit. A sprite is a small value: copies share the (immutable) image. In the
// sprite's local space y points up, so image pixel (px, py) lands at
// ((px - pivot.x) / ppu, (pivot.y - py) / ppu) before the object's transform applies.
#include <memory>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/render/Image.hpp"

namespace platform {

struct Sprite {
    std::shared_ptr<const Image> image;
    Vec2 pivot;  // pixels from the image's top-left corner
    float pixelsPerUnit = 100;
    std::string name;
    // The grey picture a gradient map reads, when it is not `image` itself: recolourable art whose
    // plain look (`image`) already shows its own colours keeps its greys here. Same size as image.
    std::shared_ptr<const Image> greys = nullptr;

    const std::shared_ptr<const Image>& mapSource() const { return greys ? greys : image; }
    bool valid() const { return image && !image->empty() && pixelsPerUnit > 0; }
    // Image pixel space -> the sprite's local space (world units, y up, pivot at the origin).
    Affine pixelToLocal() const;
    // The drawn rectangle in local space.
    Rect localRect() const;
    // Local point -> image pixel coordinates (may lie outside the image).
    Vec2 localToPixel(Vec2 local) const;
};

}  // namespace platform
