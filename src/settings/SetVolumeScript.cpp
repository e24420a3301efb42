/*
 * Carries volume between the sliders, the mixers and the preferences. A slider move is clamped,
 * then goes to its mixer as decibels and to the preferences as a position; awake() brings the
 * stored positions back to the sliders. A move sets moved_ and a save clears it, so closing the
 * settings saves only after a move.
 */
#include "settings/SetVolumeScript.hpp"

#include <charconv>
#include <string>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/ui/Slider.hpp"
#include "settings/Volume.hpp"

namespace game {

namespace {

void setSlider(platform::SceneObject* o, float value) {
    // Set without notice, so filling a slider does not run its change handlers.
    if (auto* s = o ? o->get<platform::Slider>() : nullptr) s->setValueWithoutNotify(value);
}

void apply(platform::AudioMixer* mixer, const char* parameter, float position) {
    // Position 1 gives 0 dB, 0.5 about -6 dB.
    if (mixer) mixer->setFloat(parameter, volumeToDecibels(position));
}

}  // namespace

platform::Prefs* SetVolumeScript::prefs() const {
    return engine() ? engine()->service<platform::Prefs>() : nullptr;
}

void SetVolumeScript::awake() {
    platform::Prefs* store = prefs();
    const float music = store ? storedVolume(*store, kMusicKey) : kDefaultVolume;
    const float sfx = store ? storedVolume(*store, kSfxKey) : kDefaultVolume;
    setSlider(slider, music);
    setSlider(SFXslider, sfx);
}

void SetVolumeScript::onDisable() {
    if (moved_) SaveVolumePrefs();
}

void SetVolumeScript::SetLevel(float sliderValue) {
    const float position = clampVolume(sliderValue);
    apply(mixer, kMusicParameter, position);
    moved_ = true;
    // Only set here; save() waits for SaveVolumePrefs(), so a long drag does not save at every
    // step.
    if (platform::Prefs* store = prefs()) store->setFloat(kMusicKey, position);
}

void SetVolumeScript::SetSFXLevel(float sliderValue) {
    const float position = clampVolume(sliderValue);
    apply(SFXmixer, kSfxParameter, position);
    moved_ = true;
    if (platform::Prefs* store = prefs()) store->setFloat(kSfxKey, position);
}

void SetVolumeScript::SaveVolumePrefs() {
    if (platform::Prefs* store = prefs()) store->save();
    moved_ = false;
}

void SetVolumeScript::references(platform::RefVisitor& v) {
    v.ref("slider", slider);
    v.ref("SFXslider", SFXslider);
    v.ref("ScriptHolder", ScriptHolder);
}

platform::InvokeResult SetVolumeScript::invoke(std::string_view operation, std::string_view argument) {
    if (operation == "SaveVolumePrefs") {
        SaveVolumePrefs();
        return platform::InvokeResult::Done;
    }
    // Names are checked before the number is read, so an unknown operation is reported as such
    // whatever its argument.
    if (operation != "SetLevel" && operation != "SetSFXLevel")
        return platform::InvokeResult::UnknownOperation;
    float value = 0;
    const std::string text(argument);
    try {
        std::size_t used = 0;
        value = std::stof(text, &used);
        // stof() stops at the first character it cannot use: "0.5x" gives 0.5 with 3 of 4
        // characters used, and is refused. Empty or out-of-range text throws instead. "nan" does
        // parse, and clampVolume() turns it into the minimum.
        if (used != text.size()) return platform::InvokeResult::BadArgument;
    } catch (const std::exception&) {
        return platform::InvokeResult::BadArgument;
    }
    if (operation == "SetLevel")
        SetLevel(value);
    else
        SetSFXLevel(value);
    return platform::InvokeResult::Done;
}

}  // namespace game
