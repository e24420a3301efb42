#pragma once
// The wardrobe catalogue, content/wardrobe.json: the categories in tab order and their items with
// the flags that make each one what it is. Adding an item to the wardrobe is a change of that file.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace content {

// A picture drawn with an item, below it in the tree: in greys it takes her skin colour.
struct ItemPart {
    std::string art;
    std::string layer;
    bool skin = false;
    bool top = false;  // drawn just above the item
};

// A garment's own arm: drawn with it, in place of her arm of that side.
struct GarmentArm {
    std::string side;  // "left" or "right"
    std::string art;
    std::string part;  // drawn on the arm (a bag it holds)
};

struct WardrobeItem {
    std::string name;
    std::string art;                      // below content/art, without ".svg"
    std::string colour;                   // "", "shirt", "jacket", "dress" or "bottom"
    std::optional<platform::Color> tint;  // own colours of a garment drawn in greys
    bool longSleeves = false;
    bool replacesLegs = false;
    // Hides her legs under it (a long gown or skirt), but shoes, socks and other bottoms go with it.
    bool coversLegs = false;
    bool flippable = false;
    bool noSnap = false;
    bool isDefault = false;
    int accessoryLimit = 0;  // > 0: the button adds numbered copies
    std::string companion;
    std::string back;    // eyes: the back part's art
    std::string length;  // hair: boycut, short, medium, long or superlong
    bool coverEyes = false;
    std::string layer;  // the category's drawing layer unless set
    std::string icon;   // the button's picture when it is not the item's art
    std::vector<ItemPart> parts;
    bool handsLeft = false, handsRight = false, noHandsLeft = false, noHandsRight = false;
    int pose = -1;            // pose pages: the pose number
    std::string left, right;  // pose pages: the arms the pose brings
    std::optional<GarmentArm> arm;
    // The older button that wears it, when not the main one: "item" (shown in place, hiding the
    // rest of its holder), "accessory" (shown in place, hiding nothing) or "copies" (a new copy,
    // all named alike, on each tap up to accessoryLimit).
    std::string older;
    std::string holder;  // the item's own holder when it is not the category's
};

// A clear tile at the start of a tab's first page: it takes off what she wears from the holders
// it names (the last `light` one the lighter way) and presses a default button afterwards.
struct ClearTile {
    std::vector<std::string> holders;  // one or two holders cleared fully
    std::string light;                 // a holder cleared lightly, or ""
    std::string defaultButton;         // a hair-type button pressed after clearing, or ""
};

struct WardrobeCategory {
    std::string holder;
    std::string tab;
    std::string layer;
    std::string kind;      // "item" (put on and off), "piece" (one worn at a time)
    std::string page;      // the page's object name when the stage refers to it
    std::string material;  // "hair", "eyes" or "" for the plain sprite material
    std::vector<WardrobeItem> items;
    std::optional<ClearTile> clear;  // from the catalogue's "clearTiles", by tab
};

// The stage's drawing layers, back to front: every layer the catalogue names is one of them.
// Arms draw over the body and under every garment; the face draws over the head.
// The dye copies of the hair draw just above their hair (HairBACKDye, HairDye).
inline const std::vector<std::string> kDrawingLayers = {
    "Background", "HairBACK", "HairBACKDye", "Body", "Arms",    "Face",     "Default", "Pants",
    "Tops",       "Jackets",  "ACCESSORIES", "Hair", "HairDye", "OverHair", "UI"};

// A catalogue that cannot be read, is not JSON, or holds a value the game does not know. The
// message names the file, the category or item, the field and the value.
class CatalogueError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// Reads and checks the catalogue, throwing CatalogueError at the first problem: a field that is
// missing, of the wrong type or unknown (a misspelt flag would otherwise be ignored), a kind,
// colour, length class, side or layer that does not exist, an item named twice, a companion that
// is not a garment of the catalogue, or a pose number missing or used twice on a pose page.
std::vector<WardrobeCategory> parseCatalogue(std::string_view text, const std::string& source);
std::vector<WardrobeCategory> loadCatalogue(const std::filesystem::path& file);

}  // namespace content
