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
    if (store && store->hasKey("MusicVolume") && r.MusicMixer)
        r.MusicMixer->setFloat("MusicVol", volumeToDecibels(storedVolume(*store, "MusicVolume")));
    if (store && store->hasKey("SFXVolume") && r.SFXMixer)
        r.SFXMixer->setFloat("SFX_MasterVol", volumeToDecibels(storedVolume(*store, "SFXVolume")));
}

}  // namespace game
