#pragma once
// KeptSettings: the settings kept between runs, as the registry takes them at its creation: the
// play time so far (its PlayedTime) and the saved volumes on its mixers. The settings floor's
// KeptSettingsReader, on the registry's own object, reads them; with none there the registry
// starts at no time played and the mixers' own volumes.
namespace game {

class ActiveItems;

class KeptSettings {
   public:
    virtual void restoreSettings(ActiveItems& registry) = 0;

   protected:
    ~KeptSettings() = default;
};

}  // namespace game
