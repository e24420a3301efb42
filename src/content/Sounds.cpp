/*
 * Turns a WAV file into an audio clip by walking its chunks in memory. The format chunk decides
 * whether the file is usable, the data chunk supplies the samples, and other chunks are stepped
 * over. The verdict falls after the walk, so one failure path covers unreadable, cut short and
 * wrongly formatted files.
 */
#include "content/Sounds.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"
#include "platform/system/Storage.hpp"

namespace content {

namespace {

constexpr std::size_t kMaxSoundBytes = 16 << 20;

// Builds the value from the highest byte down: 0x44 0xAC gives 0xAC44, or 44100. The caller must
// ensure the bytes exist.
std::uint32_t little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

}  // namespace

std::shared_ptr<const platform::AudioClip> loadSound(const std::filesystem::path& soundsFolder,
                                                     const std::string& fileName) {
    const std::filesystem::path file = soundsFolder / fileName;
    std::string why = "not a 16-bit mono WAV file";
    const auto b = platform::readFileBytes(file, kMaxSoundBytes, &why);
    int rate = 0;
    bool pcm16mono = false;
    std::vector<std::int16_t> samples;
    if (b && b->size() >= 12 && std::memcmp(b->data(), "RIFF", 4) == 0 &&
        std::memcmp(b->data() + 8, "WAVE", 4) == 0) {
        for (std::size_t at = 12; at + 8 <= b->size();) {
            const std::uint32_t size = little(*b, at + 4, 4);
            // The loop condition keeps this subtraction from wrapping below zero.
            if (size > b->size() - at - 8) break;
            if (std::memcmp(b->data() + at, "fmt ", 4) == 0 && size >= 16) {
                pcm16mono =
                    little(*b, at + 8, 2) == 1 && little(*b, at + 10, 2) == 1 && little(*b, at + 22, 2) == 16;
                rate = int(little(*b, at + 12, 4));
            } else if (std::memcmp(b->data() + at, "data", 4) == 0) {
                // A lone last byte is dropped.
                for (std::size_t i = 0; i + 1 < size; i += 2)
                    samples.push_back(std::int16_t(little(*b, at + 8 + i, 2)));
            }
            // Chunks are padded to even length: size 5 advances 14 bytes.
            at += 8 + size + (size & 1);
        }
    }
    if (!pcm16mono || rate <= 0 || samples.empty()) {
        platform::Log::error("sounds: could not use " + file.string() + ": " + why);
        return nullptr;
    }
    return std::make_shared<platform::AudioClip>(file.stem().string(), std::move(samples), rate, 1);
}

}  // namespace content
