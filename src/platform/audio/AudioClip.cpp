/*
 * Turns sound files, float samples or generated sine tones into 16-bit clips, and prepares the
 * SDL_mixer chunk for playback on first request. Tones go through the same layout check and
 * conversion as other float samples. The chunk is cached in the clip and may point straight into
 * its samples, so these must stay unchanged and in place for as long as it exists.
 */
#include "platform/audio/AudioClip.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "platform/audio/sdl/AudioDevice.hpp"
#include "platform/core/Log.hpp"

namespace platform {
namespace {

void loadError(const std::string& path, const std::string& why) {
    Log::error("audio: cannot load clip '" + path + "': " + why);
}

// Scaling by 32767 keeps both ends in range: 1 becomes 32767, -1 becomes -32767 and 0.5 rounds to
// 16384. Infinities and NaN become silence, as lround has no usable result for them.
std::int16_t toPcm(float sample) {
    if (!std::isfinite(sample)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Lowest byte first, as WAV requires: 44100 (0xAC44) in 4 bytes is 44 AC 00 00.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAV image of the clip, so SDL_mixer converts a rate or layout it doesn't play natively.
std::vector<std::uint8_t> wavImage(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own 8 leading bytes, hence 36 and not 44. 100 mono samples make
    // 200 data bytes, a size field of 236 and an image of 244 bytes.
    putLe(out, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample: 22050 Hz mono gives 44100, 2
    // and 16.
    putLe(out, rate * channels * 2, 4);
    putLe(out, channels * 2, 2);
    putLe(out, 16, 2);
    for (char c : std::string_view("data")) out.push_back(static_cast<std::uint8_t>(c));
    putLe(out, dataBytes, 4);
    for (std::int16_t s : clip.samples()) putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {}

AudioClip::~AudioClip() {
    // For a chunk made by Mix_QuickLoad_RAW this frees only the chunk itself; the sample memory
    // stays with samples_.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    return load(path, std::filesystem::path(path).stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        loadError(path, "no such file");
        return nullptr;
    }
    // Mix_LoadWAV converts to the format of the opened device, so the device has to be open first.
    // This is also why the clip below takes the device's rate and channel count, not the file's.
    if (!AudioDevice::open()) {
        loadError(path, "no audio device to decode with (" + AudioDevice::failure() + ")");
        return nullptr;
    }
    Mix_Chunk* decoded = Mix_LoadWAV(path.c_str());
    if (!decoded) {
        loadError(path, Mix_GetError());
        return nullptr;
    }
    // alen counts bytes, not samples. The data is copied so that the decoded chunk can be freed
    // right away.
    std::vector<std::int16_t> samples(decoded->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), decoded->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(decoded);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), AudioDevice::kSampleRate,
                                       AudioDevice::kChannels);
}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, std::span<const float> samples,
                                                        int sampleRate, int channels) {
    // The channel test comes first and shields the modulo from a zero divisor. Five samples in
    // stereo are refused as an incomplete frame; an empty span passes and gives an empty clip.
    if (sampleRate <= 0 || (channels != 1 && channels != 2) || samples.size() % channels != 0) {
        Log::error("audio: clip '" + name + "' has an unusable layout (" + std::to_string(samples.size()) +
                   " samples, " + std::to_string(channels) + " channels, " + std::to_string(sampleRate) +
                   " Hz)");
        return nullptr;
    }
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate, channels);
}

std::shared_ptr<const AudioClip> AudioClip::tone(std::string name, float frequency, float seconds,
                                                 float amplitude, int sampleRate) {
    // A negative duration is raised to 0 frames and gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0f, std::round(seconds * sampleRate)));
    // The fade lasts 1/200 second, 220 frames at 44100 Hz, but at most half the tone, so the two
    // ramps never overlap.
    const std::size_t fade = std::min(frames / 2, static_cast<std::size_t>(sampleRate / 200));
    std::vector<float> wave(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Distance to the nearer end. With a fade of 220, frame 110 plays at half amplitude and
        // the first and last frames are 0, which avoids clicks.
        const std::size_t edge = std::min(i, frames - 1 - i);
        const float envelope = edge < fade ? static_cast<float>(edge) / fade : 1.0f;
        wave[i] = amplitude * envelope * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * t));
    }
    return fromSamples(std::move(name), wave, sampleRate, 1);
}

Mix_Chunk* AudioClip::chunk() const {
    // Gives the cached chunk, or null for an empty clip or while no device opens. Failures are not
    // remembered, so a later call tries again.
    if (chunk_ || samples_.empty() || !AudioDevice::open()) return chunk_;
    if (sampleRate_ == AudioDevice::kSampleRate && channels_ == AudioDevice::kChannels) {
        // Already in the device format: the chunk reads the clip's own samples, no copy.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples_.data()));
        chunk_ = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    } else {
        const std::vector<std::uint8_t> wav = wavImage(*this);
        // The closing 1 makes SDL_mixer free the stream. The decoded chunk has its own buffer, so
        // the local WAV image may go away afterwards.
        chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk_) Log::error("audio: cannot prepare clip '" + name_ + "' for playback: " + Mix_GetError());
    return chunk_;
}

}  // namespace platform
