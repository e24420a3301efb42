#include "settings/KeptSettingsReader.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/system/Prefs.hpp"
#include "settings/PlayTime.hpp"
#include "settings/Volume.hpp"
#include "stage/ActiveItems.hpp"

namespace game {

void KeptSettingsReader::restoreSettings(ActiveItems& r) {
    platform::Prefs* store = engine() ? engine()->service<platform::Prefs>() : nullptr;
    r.PlayedTime = store ? storedPlayTime(*store) : 0;
    // Nothing stored plays the default, as the sliders show it: a mixer left at 0 dB would be
    // louder than its slider says until the slider moved.
    const auto kept = [store](const char* key) { return store ? storedVolume(*store, key) : kDefaultVolume; };
    if (r.MusicMixer) r.MusicMixer->setFloat("MusicVol", volumeToDecibels(kept("MusicVolume")));
    if (r.SFXMixer) r.SFXMixer->setFloat("SFX_MasterVol", volumeToDecibels(kept("SFXVolume")));
}

}  // namespace game
