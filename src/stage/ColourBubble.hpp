#pragma once
// ColourBubble: the pop-up beside the girl with the colour choices of the garment just put on, as
// the wardrobe buttons use it (the menus floor's UnderBubbles, on the object the registry's
// ClothingColourBubble names).
namespace platform {
class SceneObject;
}

namespace game {

class ColourBubble {
   public:
    // Opens the bubble on these choices.
    virtual void offerColours(platform::SceneObject* choices) = 0;
    virtual void closeColours() = 0;

   protected:
    ~ColourBubble() = default;
};

}  // namespace game
