#pragma once
// WardrobePanel: the wardrobe panel as the worn items need it: an older item carried slides it
// away, and its release brings it back (the menus floor's PanelOpener, on the object the
// registry's PanelOpener names).
namespace game {

class WardrobePanel {
   public:
    // Sets the panel's "ClosePanel" animation flag; nothing without a panel animation.
    virtual void slideAway(bool away) = 0;

   protected:
    ~WardrobePanel() = default;
};

}  // namespace game
