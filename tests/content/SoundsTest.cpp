// The sound files themselves: lengths, fades, peaks and the music's loop point, read from the WAV
// data the game plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(DRESSUP_CONTENT_DIR) / "sounds";

struct Wav {
    int rate = 0;
    std::vector<double> samples;  // in [-1, 1)
    double seconds() const { return double(samples.size()) / rate; }
};

std::uint32_t word(const std::vector<char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b.at(at + i));
    return v;
}

// 16-bit mono PCM, the only form the game's sounds take.
std::optional<Wav> readWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wav wav;
    bool pcm16mono = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        const std::uint32_t size = word(b, at + 4, 4);
        if (at + 8 + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            pcm16mono = word(b, at + 8, 2) == 1 && word(b, at + 10, 2) == 1 && word(b, at + 22, 2) == 16;
            wav.rate = int(word(b, at + 12, 4));
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(std::int16_t(word(b, at + 8 + i, 2)) / 32768.0);
        }
        at += 8 + size + (size & 1);
    }
    if (!pcm16mono || wav.rate <= 0 || wav.samples.empty()) return std::nullopt;
    return wav;
}

double peakOf(const Wav& w, std::size_t from, std::size_t to) {
    double p = 0;
    for (std::size_t i = from; i < to && i < w.samples.size(); ++i) p = std::max(p, std::abs(w.samples[i]));
    return p;
}

const double kCeiling = std::pow(10.0, -6.0 / 20.0);

TEST(Sounds, EffectsAreShortFadedAndBelowTheCeiling) {
    const char* effects[] = {"pop_on.wav", "pop_off.wav", "click.wav", "tick.wav",
                             "whoosh.wav", "laugh.wav",   "bin.wav",   "shutter.wav"};
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        const auto wav = readWav(kSounds / name);
        ASSERT_TRUE(wav) << "a 16-bit mono WAV";
        EXPECT_GE(wav->seconds(), 0.040);
        EXPECT_LE(wav->seconds(), 0.400);
        const double peak = peakOf(*wav, 0, wav->samples.size());
        EXPECT_LE(peak, kCeiling) << "peaks at or below -6 dBFS";
        EXPECT_GT(peak, 0.05) << "and is heard at all";
        // A fade of 5 ms or more: the first and last millisecond stay well under the peak.
        const std::size_t ms = std::size_t(wav->rate / 1000), n = wav->samples.size();
        EXPECT_LT(peakOf(*wav, 0, ms), 0.25 * peak) << "fades in";
        EXPECT_LT(peakOf(*wav, n - ms, n), 0.25 * peak) << "fades out";
        EXPECT_LT(std::abs(wav->samples.front()), 0.002);
        EXPECT_LT(std::abs(wav->samples.back()), 0.002);
    }
}

TEST(Sounds, TheMusicLastsAMinuteAndLoopsWithoutAClick) {
    const auto wav = readWav(kSounds / "music_loop.wav");
    ASSERT_TRUE(wav);
    EXPECT_GE(wav->seconds(), 60.0);
    const double peak = peakOf(*wav, 0, wav->samples.size());
    EXPECT_LE(peak, kCeiling);
    EXPECT_GT(peak, 0.05);
    // Across the loop point the wave moves no more than it does between neighbours inside.
    double largestStep = 0;
    for (std::size_t i = 1; i < wav->samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(wav->samples[i] - wav->samples[i - 1]));
    const double seam = std::abs(wav->samples.front() - wav->samples.back());
    EXPECT_LE(seam, largestStep);
    EXPECT_LT(seam, 0.01);
    // And it is quiet either side of the seam, so no note is cut there.
    const std::size_t ms5 = std::size_t(wav->rate / 200), n = wav->samples.size();
    EXPECT_LT(peakOf(*wav, n - ms5, n), 0.1 * peak);
    EXPECT_LT(peakOf(*wav, 0, ms5), 0.1 * peak);
}

}  // namespace
