#pragma once
// ColourBubble: the pop-up beside the girl with the colour choices of the garment just put on, as
// the wardrobe buttons use it (the menus floor's UnderBubbles, on the object the registry's
// ClothingColourBubble names). It also offers the way off for what a second tap keeps on: a
// garment with colours and a pose item.
namespace platform {
class SceneObject;
}

namespace game {

class ColourBubble {
   public:
    // Opens the bubble on these choices; `wornBy`, the wardrobe button of the garment they colour,
    // is what its take-off choice takes off (none: the bubble offers no take-off).
    virtual void offerColours(platform::SceneObject* choices, platform::SceneObject* wornBy) = 0;
    // Opens the bubble on the take-off choice alone, for the item of this wardrobe button.
    virtual void offerTakeOff(platform::SceneObject* wornBy) = 0;
    virtual void closeColours() = 0;

   protected:
    ~ColourBubble() = default;
};

}  // namespace game
