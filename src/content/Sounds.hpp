#pragma once
// The game's sound files (content/sounds/, 16-bit mono WAV made by scripts/make-sounds), read
// without the audio device, so headless runs and tests load them too.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class AudioClip;
}

namespace content {

// Null (and an error line) when the file is missing or not 16-bit mono PCM.
std::shared_ptr<const platform::AudioClip> loadSound(const std::filesystem::path& soundsFolder,
                                                     const std::string& fileName);

}  // namespace content
