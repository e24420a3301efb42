/*
 * Creates the scene objects and components the interface is laid out from. A caller makes a
 * rectangle first, then hands it to the other helpers, which add an image, label or button to it
 * and return that component for further settings. Art is looked up by name through the shared
 * cache, and a picture that cannot be read leaves the element without a sprite instead of stopping
 * the build.
 */
#include "content/UiBuilder.hpp"

#include "languages/TextSlot.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/ArtCache.hpp"

namespace content {

// With both anchors at one point, size is the box's own size. With anchors apart it is added to
// the span between them: anchors {0, 0} to {1, 1} and size {-36, -36} in a 190 box give 154 a
// side.
platform::SceneObject* UiBuilder::rect(const std::string& name, platform::SceneObject* parent,
                                       platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                                       platform::Vec2 position, platform::Vec2 size, platform::Vec2 pivot) {
    platform::SceneObject* o = scene_.create(name, parent);
    auto* r = o->add<platform::RectTransform>();
    r->setAnchors(anchorMin, anchorMax);
    r->setAnchoredPosition(position);
    r->setSizeDelta(size);
    r->setPivot(pivot);
    return o;
}

platform::Sprite UiBuilder::art(const std::string& uiArt) const {
    if (auto sprite = assets_.artCache().sized(assets_.folder() / "art" / "ui" / (uiArt + ".svg"), 200, 200))
        return *sprite;
    return {};
}

platform::UiImage* UiBuilder::image(platform::SceneObject* o, platform::Color color,
                                    const std::string& uiArt) {
    auto* image = o->add<platform::UiImage>();
    image->setColor(color);
    // Without a name, or when the art cannot be read, the image keeps just its colour.
    if (!uiArt.empty())
        if (auto sprite =
                assets_.artCache().sized(assets_.folder() / "art" / "ui" / (uiArt + ".svg"), 200, 200))
            image->setSprite(*sprite);
    return image;
}

platform::UiImage* UiBuilder::picture(platform::SceneObject* o, const platform::Sprite& sprite,
                                      std::shared_ptr<platform::Material> material) {
    auto* image = o->add<platform::UiImage>();
    image->setSprite(sprite);
    image->setMaterial(std::move(material));
    image->setPreserveAspect(true);
    // Presses pass through to the button the picture lies on.
    image->setRaycastTarget(false);
    return image;
}

platform::Label* UiBuilder::label(platform::SceneObject* o, const std::string& text, float size,
                                  platform::Color color, platform::TextAlignment alignment) {
    auto* label = o->add<platform::Label>();
    label->setText(text);
    label->setFontSize(size);
    label->setColor(color);
    label->setAlignment(alignment);
    // A longer translation is drawn smaller rather than past its box.
    label->setFit(true);
    return label;
}

// Returns the same label, so the call can wrap its creation and be chained.
platform::Label* giveSlot(platform::Label* label, const std::string& slot) {
    label->object()->add<game::TextSlot>()->slot = slot;
    return label;
}

platform::Button* UiBuilder::button(platform::SceneObject* o) { return o->add<platform::Button>(); }

}  // namespace content
