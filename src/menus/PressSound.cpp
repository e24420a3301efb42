/*
 * Plays the object's own AudioSource clip once per press, and nothing without an AudioSource.
 */
#include "menus/PressSound.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/SceneObject.hpp"

namespace game {

void PressSound::onPointerDown(const platform::PointerEvent&) {
    if (auto* sound = object()->get<platform::AudioSource>()) sound->playOneShot(sound->clip);
}

}  // namespace game
