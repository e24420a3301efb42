#pragma once
// Small helpers the scene builders share to lay out the interface: rectangles in the canvas's
// reference pixels (1080 x 1920, y up from the parent's anchors), images, labels and buttons.
#include <string>

#include "content/Content.hpp"
#include "platform/ui/Ui.hpp"

namespace content {

// The plum of the interface's text and symbols, on its pale pink.
inline const platform::Color kInk = platform::Color::bytes(150, 84, 128);

// Marks the label as the one showing a slot of the text table, which the language fills.
platform::Label* giveSlot(platform::Label* label, const std::string& slot);

class UiBuilder {
   public:
    UiBuilder(platform::Scene& scene, const Assets& assets) : scene_(scene), assets_(assets) {}

    platform::SceneObject* rect(const std::string& name, platform::SceneObject* parent,
                                platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                                platform::Vec2 position = {}, platform::Vec2 size = {},
                                platform::Vec2 pivot = {0.5f, 0.5f});
    // A fixed-size box anchored at one point of its parent.
    platform::SceneObject* box(const std::string& name, platform::SceneObject* parent, platform::Vec2 anchor,
                               platform::Vec2 position, platform::Vec2 size) {
        return rect(name, parent, anchor, anchor, position, size);
    }
    platform::UiImage* image(platform::SceneObject* o, platform::Color color, const std::string& uiArt = "");
    platform::UiImage* picture(platform::SceneObject* o, const platform::Sprite& sprite,
                               std::shared_ptr<platform::Material> material = nullptr);
    platform::Label* label(platform::SceneObject* o, const std::string& text, float size,
                           platform::Color color,
                           platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);
    platform::Button* button(platform::SceneObject* o);
    // A picture of the interface's art (content/art/ui/NAME.svg); empty when it cannot be read.
    platform::Sprite art(const std::string& uiArt) const;

   private:
    platform::Scene& scene_;
    const Assets& assets_;
};

}  // namespace content
