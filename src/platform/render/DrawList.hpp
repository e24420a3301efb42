#pragma once
// DrawList: what the world shows, back to front, and the masks that cut it. The renderer, the
// cameras, the pointer picking and tests all read the same list, so what is picked is what is seen.
//
//   platform::DrawList list = platform::sortedDrawList(engine);   // the engine's live scenes
//   for (const platform::DrawItem& item : list.items) ...          // back to front
//
// Items are the drawn SpriteRenderers (active, enabled, with a sprite) of the persistent and the
// active scene of the engine. Order: by sorting layer index, then sorting order, then the
// object's creation order; a DrawGroup's subtree is sorted inside the group and the group takes
// one place in the order around it. Masks are the shown SpriteMasks, in creation order.
#include <span>
#include <vector>

namespace platform {

class Engine;
class Scene;
class SpriteMask;
class SpriteRenderer;

struct DrawItem {
    SpriteRenderer* renderer = nullptr;
    int layer = 0;  // the sprite's own sorting layer index and order, for masks and culling
    int order = 0;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<const SpriteMask*> masks;
};

void buildDrawList(std::span<Scene* const> scenes, DrawList& out);
DrawList sortedDrawList(const Engine& engine);

}  // namespace platform
