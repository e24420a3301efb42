/*
 * Swaps the face display for as long as the girl's face is held. A press turns on facetoshow and
 * masktoshow and masks the sprites under the eye, mouth and eyebrow holders; the release undoes
 * both and then has the registry look again at covered eyes.
 */
#include "editing/ClickFace.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void ClickFace::maskFeatures(bool masked) {
    // VisibleOutsideMask hides the part of a sprite that lies under a mask; None makes the sprite
    // ignore masks.
    const auto m = masked ? platform::MaskInteraction::VisibleOutsideMask : platform::MaskInteraction::None;
    // Only direct children are reached, and a holder left null is skipped.
    for (platform::SceneObject* holder : {EyesCategory, EyesBackCategory, MouthCategory, EyebrowsCategory})
        if (holder)
            for (platform::SceneObject* c : holder->children())
                if (auto* s = c->get<platform::SpriteRenderer>()) s->setMaskInteraction(m);
}

void ClickFace::onPointerDown(const platform::PointerEvent&) {
    auto* engine = this->engine();
    auto* input = engine ? engine->service<platform::Input>() : nullptr;
    if (input && input->primaryWentDownThisFrame()) {
        if (facetoshow) facetoshow->setActive(true);
        if (masktoshow) masktoshow->setActive(true);
    }
    maskFeatures(true);
}

void ClickFace::onPointerUp(const platform::PointerEvent&) {
    if (facetoshow) facetoshow->setActive(false);
    if (masktoshow) masktoshow->setActive(false);
    // This puts None on the eye sprites, covered or not, so it has to run before CheckCoverEyes().
    maskFeatures(false);
    // Letting go must not bring the eyes out from under a fringe that covers them.
    if (ActiveItems* registry = registryOf(ScriptHolder)) registry->CheckCoverEyes();
}

void ClickFace::references(platform::RefVisitor& v) {
    v.ref("facetoshow", facetoshow);
    v.ref("masktoshow", masktoshow);
    v.ref("EyesCategory", EyesCategory);
    v.ref("EyesBackCategory", EyesBackCategory);
    v.ref("MouthCategory", MouthCategory);
    v.ref("EyebrowsCategory", EyebrowsCategory);
    v.ref("ScriptHolder", ScriptHolder);
}

}  // namespace game
