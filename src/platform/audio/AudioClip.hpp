#pragma once
// AudioClip: a named, fully decoded sound, shared by everything that plays it.
//
// A clip comes from a WAV or OGG file (load) or from samples made in code (fromSamples, tone: the
// tests' sounds and simple UI blips). Either way the clip owns its samples, interleaved signed
// 16-bit, for as long as anyone holds the shared_ptr; a backend that plays it keeps a reference
// until the sound ends. Loading a file opens the audio device (see AudioDevice) since the decoder
// lives there; a generated clip touches no SDL state until it is first played.
//
// Failure gives a null pointer and one error line naming the path; nothing throws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class AudioClip {
   public:
    static std::shared_ptr<const AudioClip> load(const std::string& path);
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name);
    // `samples` interleaved in [-1, 1]; channels 1 or 2.
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, std::span<const float> samples,
                                                        int sampleRate, int channels = 1);
    // A sine blip with short fades, so it starts and ends without a click.
    static std::shared_ptr<const AudioClip> tone(std::string name, float frequency, float seconds,
                                                 float amplitude = 0.25f, int sampleRate = 22050);

    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // The clip as SDL_mixer plays it, made on first call; null if the device is not open.
    Mix_Chunk* chunk() const;

   private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
    int channels_;
    mutable Mix_Chunk* chunk_ = nullptr;
};

}  // namespace platform
