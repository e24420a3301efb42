/*
 * Centres the sparkle on an item's sprite and shows it until a timed routine hides it.
 */
#include "stage/CopySparkle.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace game {

void CopySparkle::Show(platform::SceneObject* item) {
    // An item without a sprite leaves a running sparkle untouched.
    auto* sprite = item ? item->get<platform::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    const platform::Rect box = sprite->worldBounds();
    platform::SceneObject* self = object();
    self->setPosition(platform::Vec3{box.x + box.w / 2, box.y + box.h / 2, self->position().z});
    // Without this, a second call 0.3 s after the first would be hidden by the first timer at 0.45
    // s.
    stopRoutine(running_);
    self->setActive(true);
    if (auto* sound = self->get<platform::AudioSource>()) sound->play();
    running_ = startRoutine(hideLater());
}

platform::Routine CopySparkle::hideLater() {
    co_await platform::waitSeconds(Seconds);
    object()->setActive(false);
}

void CopySparkle::references(platform::RefVisitor& v) { v.value("Seconds", Seconds); }

}  // namespace game
