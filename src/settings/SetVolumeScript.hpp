#pragma once
// SetVolumeScript: the two volume sliders of the settings. As soon as they show, the sliders take
// the stored positions; a slider's change sets its mixer parameter in decibels and stores the
// position, clamped to (0, 1] (see Volume.hpp).
#include "platform/core/Behaviour.hpp"

namespace platform {
class AudioMixer;
class Prefs;
}  // namespace platform

namespace game {

class SetVolumeScript : public platform::BehaviourOf<SetVolumeScript> {
   public:
    static constexpr const char* kMusicParameter = "MusicVol";
    static constexpr const char* kSfxParameter = "SFX_MasterVol";
    static constexpr const char* kMusicKey = "MusicVolume";
    static constexpr const char* kSfxKey = "SFXVolume";

    platform::AudioMixer* mixer = nullptr;
    platform::SceneObject* slider = nullptr;
    platform::AudioMixer* SFXmixer = nullptr;
    platform::SceneObject* SFXslider = nullptr;
    platform::SceneObject* ScriptHolder = nullptr;

    // When the settings first show, so the sliders never show another position first.
    void awake() override;
    // However the settings close (the gear, a touch beside them, Escape), moved volumes are kept.
    void onDisable() override;
    void SetLevel(float sliderValue);
    void SetSFXLevel(float sliderValue);
    void SaveVolumePrefs();

    void references(platform::RefVisitor& v) override;
    platform::InvokeResult invoke(std::string_view operation, std::string_view argument) override;

   private:
    platform::Prefs* prefs() const;
    bool moved_ = false;  // a slider changed since the volumes were last written
};

}  // namespace game
