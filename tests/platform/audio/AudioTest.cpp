/*
 * Tests the audio layer from volume arithmetic up to the scene component that plays sounds. A play
 * request names a source, a clip and a mixer group. The audio system multiplies the source volume
 * by the gains of the group chain, hands the result to a backend and retunes running voices when
 * the mixer changes. Most playback tests use a silent backend that records plays and gains, so
 * they need no sound device. The SDL tests select the dummy driver before any of them opens audio.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {
namespace {

// The game's own layout: Master with Music and SFX below it, and SFX's UI group below that.
void buildGameMixer(AudioMixer& mixer) {
    // Parents have to exist before their children, and groups before the parameters that expose
    // them, so the order matters. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    ASSERT_TRUE(mixer.addGroup("Music"));
    ASSERT_TRUE(mixer.addGroup("SFX"));
    ASSERT_TRUE(mixer.addGroup("UI", "SFX"));
    ASSERT_TRUE(mixer.exposeParameter("MasterVol", "Master"));
    ASSERT_TRUE(mixer.exposeParameter("MusicVol", "Music"));
    ASSERT_TRUE(mixer.exposeParameter("SFX_MasterVol", "SFX"));
    ASSERT_TRUE(mixer.exposeParameter("UIVol", "UI"));
}

// A short tone made in memory, for tests that need some valid clip but do not care how it sounds.
std::shared_ptr<const AudioClip> blip(float seconds = 0.1f) { return AudioClip::tone("Blip", 880, seconds); }

// Writes a 16-bit mono PCM WAV by hand, so the loading test depends on no shipped asset.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest bytes of v, least significant first, as WAV requires. Shifting makes the
    // result independent of the machine's own byte order.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. With 22050 samples the data takes 44100 bytes, so 44136
    // is written.
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    // Format 1 is plain PCM, and the next 1 is the channel count. Mono at 16 bits makes a frame 2
    // bytes, hence the byte rate of rate * 2 and the block size of 2 below.
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
}

// Counts log lines, not occurrences: a line that holds the text twice counts once. Tests use it to
// prove that a problem is reported exactly once.
int linesMentioning(MemorySink& sink, const std::string& text) {
    int n = 0;
    for (const auto& line : sink.lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

// ---- decibels and the group chain ----

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float dB;
        float gain;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1. Input above 20 dB is held there, which is why 35
    // also gives 10. At -80 and below the result is true silence, not the 0.0001 of the formula,
    // while -79 still follows the curve.
    const Case cases[] = {
        {0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {6.0206f, 2.0f},
        {20.0f, 10.0f}, {35.0f, 10.0f},   {-80.0f, 0.0f}, {-120.0f, 0.0f}, {-79.0f, 1.122018e-4f},
    };
    // The tolerance is relative, so 1.122018e-4 is checked as strictly as 10. The small constant
    // keeps it above zero when silence is expected.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::decibelsToGain(c.dB), c.gain, c.gain * 1e-4f + 1e-9f) << c.dB << " dB";
}

TEST(AudioMixer, GainIsTheProductDownTheChain) {
    struct Case {
        float master, music, sfx, ui;
        const char* group;
        float gain;
    };
    // Gains multiply from the group up to Master. Three levels at -20, -20 and -6.0206 dB give 0.1
    // * 0.1 * 0.5 = 0.005. Because silence is an exact 0, boosts further down cannot bring it
    // back.
    const Case cases[] = {
        {0, 0, 0, 0, "UI", 1.0f},       {-6.0206f, 0, 0, 0, "Music", 0.5f},
        {0, -20, 0, 0, "Music", 0.1f},  {0, -20, 0, 0, "SFX", 1.0f},  // a sibling's knob does not reach here
        {-20, 0, -20, 0, "SFX", 0.01f}, {-20, 0, -20, -6.0206f, "UI", 0.005f},  // three levels deep
        {-20, 0, 20, 0, "UI", 1.0f},    // a boost below cancels a cut above
        {-80, 20, 20, 20, "UI", 0.0f},  // a silent Master silences everything
        {0, 0, -80, 0, "UI", 0.0f},     {-20, 0, 0, 0, "NoSuchGroup", 0.1f},  // heard through Master
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        buildGameMixer(mixer);
        mixer.setFloat("MasterVol", c.master);
        mixer.setFloat("MusicVol", c.music);
        mixer.setFloat("SFX_MasterVol", c.sfx);
        mixer.setFloat("UIVol", c.ui);
        EXPECT_NEAR(mixer.gain(c.group), c.gain, c.gain * 1e-4f + 1e-9f)
            << c.group << " with " << c.master << "/" << c.music << "/" << c.sfx << "/" << c.ui;
    }
}

TEST(AudioMixer, VolumesAreClampedToTheUsableRange) {
    struct Case {
        float set, read;
    };
    const Case cases[] = {
        {-12.5f, -12.5f}, {50.0f, 20.0f}, {-300.0f, -80.0f}, {20.0f, 20.0f}, {-80.0f, -80.0f}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        buildGameMixer(mixer);
        // Starts far outside the usable range, so a getFloat that returned true without writing
        // its result would be caught.
        float dB = 1234;
        ASSERT_TRUE(mixer.setFloat("MusicVol", c.set));
        ASSERT_TRUE(mixer.getFloat("MusicVol", dB));
        EXPECT_FLOAT_EQ(dB, c.read) << "set " << c.set;
    }
}

TEST(AudioMixer, UnknownParameterNamesAnswerFalseAndChangeNothing) {
    AudioMixer mixer;
    buildGameMixer(mixer);
    ASSERT_TRUE(mixer.setFloat("MusicVol", -10));
    // Near misses: wrong case, a trailing space, and group names where a parameter name is needed.
    // Lookup is by exact parameter name, and Master and Music are groups here, not parameters.
    for (const char* name : {"", "musicvol", "Music", "MusicVol ", "SFXVol", "Master"}) {
        EXPECT_FALSE(mixer.setFloat(name, -40)) << name;
        float dB = 7.0f;
        EXPECT_FALSE(mixer.getFloat(name, dB)) << name;
        EXPECT_EQ(dB, 7.0f) << name << ": the out value is left alone";
    }
    float music = 0;
    ASSERT_TRUE(mixer.getFloat("MusicVol", music));
    EXPECT_FLOAT_EQ(music, -10.0f);
    EXPECT_FLOAT_EQ(mixer.gain("SFX"), 1.0f);
    EXPECT_FLOAT_EQ(mixer.gain("Master"), 1.0f);
}

TEST(AudioMixer, NotANumberIsRefused) {
    AudioMixer mixer;
    buildGameMixer(mixer);
    ScopedMemorySink log;
    ASSERT_TRUE(mixer.setFloat("MusicVol", -3));
    // A NaN cannot be clamped, since comparisons with it are false, so it must be refused outright
    // and the earlier -3 kept.
    EXPECT_FALSE(mixer.setFloat("MusicVol", std::nanf("")));
    float dB = 0;
    ASSERT_TRUE(mixer.getFloat("MusicVol", dB));
    EXPECT_FLOAT_EQ(dB, -3.0f);
    // The sink was already in place for the valid call, so the single line also shows that an
    // accepted value logs nothing about the parameter.
    EXPECT_EQ(linesMentioning(*log, "MusicVol"), 1);
}

TEST(AudioMixer, BuildingRefusesClashesAndMissingParents) {
    AudioMixer mixer;
    buildGameMixer(mixer);
    EXPECT_FALSE(mixer.addGroup("Music"));                   // taken
    EXPECT_FALSE(mixer.addGroup("Master", "SFX"));           // taken, even elsewhere in the tree
    EXPECT_FALSE(mixer.addGroup("Voice", "Dialogue"));       // no such parent
    EXPECT_FALSE(mixer.exposeParameter("MusicVol", "SFX"));  // name taken
    // Fails because the Voice group was itself refused a few lines above, so there is nothing for
    // the parameter to control.
    EXPECT_FALSE(mixer.exposeParameter("VoiceVol", "Voice"));
    EXPECT_FALSE(mixer.hasGroup("Voice"));
    float dB = 0;
    EXPECT_FALSE(mixer.getFloat("VoiceVol", dB));
    // The refused re-exposure left MusicVol on Music.
    mixer.setFloat("MusicVol", -20);
    EXPECT_NEAR(mixer.gain("Music"), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(mixer.gain("SFX"), 1.0f);
}

// ---- the silent backend through the audio system ----

struct AudioPlayback : ::testing::Test {
    // The member initialisers have run before this body, so the mixer already exists when it is
    // filled.
    AudioPlayback() { buildGameMixer(audio.mixer()); }
    // Declared before the audio system, which is built on it, so it is created first and outlives
    // it.
    SilentAudioBackend backend;
    AudioSystem audio{backend};
};

TEST_F(AudioPlayback, SilentBackendCountsPlaysPerSourceName) {
    const auto clip = blip();
    for (int i = 0; i < 3; ++i) audio.play({"Button", clip, "UI"});
    audio.play({"Wardrobe", clip, "SFX"});
    audio.play({"Nobody", nullptr, "SFX"});  // no clip: nothing plays, nothing counts
    EXPECT_EQ(backend.plays("Button"), 3);
    EXPECT_EQ(backend.plays("Wardrobe"), 1);
    EXPECT_EQ(backend.plays("Nobody"), 0);
    EXPECT_EQ(backend.totalPlays(), 4);
    // Names that never played are absent from the record, not listed with a zero.
    EXPECT_EQ(backend.record(), nlohmann::json::parse(R"({"Button": 3, "Wardrobe": 1})"));
}

TEST_F(AudioPlayback, PlayGainIsSourceVolumeTimesGroupChain) {
    audio.mixer().setFloat("SFX_MasterVol", -20);
    const VoiceId v = audio.play({"Button", blip(), "UI", 0.5f});
    ASSERT_NE(v, 0u);
    // UI sits below SFX, so the source's 0.5 is multiplied by 0.1 to give 0.05. The fallback of -1
    // can never equal a real gain, so a missing voice fails the check.
    EXPECT_NEAR(backend.voiceGain(v).value_or(-1.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(backend.lastGain("Button").value_or(-1.0f), 0.05f, 1e-6f);
    // Out-of-range source volumes are held to [0, 1].
    EXPECT_NEAR(backend.voiceGain(audio.play({"Loud", blip(), "UI", 3.0f})).value_or(-1.0f), 0.1f, 1e-6f);
    // Here the expected gain is 0, and the fallback of -1 keeps a voice held at zero volume apart
    // from one that does not exist.
    EXPECT_EQ(backend.voiceGain(audio.play({"Quiet", blip(), "UI", -1.0f})).value_or(-1.0f), 0.0f);
}

TEST_F(AudioPlayback, MixerChangesRetuneALoopAlreadyPlaying) {
    const VoiceId music = audio.play({"Music", blip(), "Music", 0.5f, true});
    const VoiceId click = audio.play({"Button", blip(), "UI", 1.0f});
    ASSERT_TRUE(audio.isPlaying(music));
    EXPECT_FLOAT_EQ(backend.voiceGain(music).value_or(-1.0f), 0.5f);

    // The loop was started at 0.5 and must drop to 0.05 as soon as the knob moves, without a new
    // play or a call to advance.
    ASSERT_TRUE(audio.mixer().setFloat("MusicVol", -20));
    EXPECT_NEAR(backend.voiceGain(music).value_or(-1.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(backend.lastGain("Music").value_or(-1.0f), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(backend.voiceGain(click).value_or(-1.0f), 1.0f);  // another branch is untouched

    // Master lies above both voices. Halving it takes the music from 0.05 to 0.025 and the click
    // from 1 to 0.5.
    ASSERT_TRUE(audio.mixer().setFloat("MasterVol", -6.0206f));
    EXPECT_NEAR(backend.voiceGain(music).value_or(-1.0f), 0.025f, 1e-5f);
    EXPECT_NEAR(backend.voiceGain(click).value_or(-1.0f), 0.5f, 1e-5f);

    ASSERT_TRUE(audio.mixer().setFloat("MusicVol", -80));
    EXPECT_EQ(backend.voiceGain(music).value_or(-1.0f), 0.0f);
    EXPECT_TRUE(audio.isPlaying(music)) << "a silenced loop keeps its place, ready to come back";
    EXPECT_EQ(backend.plays("Music"), 1) << "retuning is not a new play";
}

TEST_F(AudioPlayback, OneShotsEndWithTheirClipLoopsOnlyWhenStopped) {
    const VoiceId shot = audio.play({"Button", blip(0.1f), "UI"});
    const VoiceId loop = audio.play({"Music", blip(0.1f), "Music", 1.0f, true});
    audio.advance(0.05f);
    EXPECT_TRUE(audio.isPlaying(shot));
    // The two steps add up to 0.11 s, just past the 0.1 s clip. The one-shot ends by itself, while
    // the loop of the same length goes on.
    audio.advance(0.06f);
    EXPECT_FALSE(audio.isPlaying(shot));
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_EQ(audio.voiceCount(), 1u);
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_EQ(backend.playingCount(), 0u);
}

TEST_F(AudioPlayback, UnknownGroupIsReportedOncePlaysThroughMaster) {
    ScopedMemorySink log;
    audio.mixer().setFloat("MasterVol", -20);
    const VoiceId a = audio.play({"Hat", blip(), "Hats"});
    // A second play into the same unknown group must sound and count as before, but must not add
    // another log line.
    audio.play({"Hat", blip(), "Hats"});
    EXPECT_NEAR(backend.voiceGain(a).value_or(-1.0f), 0.1f, 1e-6f);
    EXPECT_EQ(linesMentioning(*log, "'Hats'"), 1);
    EXPECT_EQ(backend.plays("Hat"), 2);
}

TEST(AudioSystem, StopsItsSoundsWhenGoneAndLeavesTheOthers) {
    SilentAudioBackend backend;
    AudioSystem outer(backend);
    outer.play({"Radio", blip(), "", 1.0f, true});
    {
        // Both systems share one backend. When the inner one goes out of scope it has to stop its
        // own loop, or nobody would be left to end it, and it must not touch the outer one's.
        AudioSystem inner(backend);
        inner.play({"Music", blip(), "", 1.0f, true});
        EXPECT_EQ(backend.playingCount(), 2u);
    }
    EXPECT_EQ(backend.playingCount(), 1u);
}

// ---- clips ----

TEST(AudioClip, MissingFileGivesNullAndOneErrorNamingThePath) {
    ScopedMemorySink log;
    const std::string path = "/no/such/folder/wardrobe_open.ogg";
    EXPECT_EQ(AudioClip::load(path), nullptr);
    EXPECT_EQ(linesMentioning(*log, path), 1);
    EXPECT_TRUE(log->contains(path, LogLevel::Error));
}

TEST(AudioClip, GeneratedSamplesAreKeptAsPcm) {
    const std::vector<float> wave = {0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -2.0f};
    const auto clip = AudioClip::fromSamples("Click", wave, 8000, 2);
    // Six samples in two channels make three frames, and the length counts frames: 3 / 8000 s. A
    // sample of 0.5 becomes 16383.5 and rounds away from zero to 16384, while 2.0 is held at full
    // scale.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Click");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 3u);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 8000);
    // Full scale is 32767 either way; beyond it is held at full scale.
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{0, 16384, -16384, 32767, 32767, -32767}));
}

TEST(AudioClip, UnusableLayoutsAreRefusedWithALogLine) {
    struct Case {
        std::size_t samples;
        int rate, channels;
    };
    // One fault per row: zero rate, negative rate, no channels, three channels, and five samples
    // that do not fill whole stereo frames. The three-channel row has six samples, so their count
    // cannot be what gets it refused.
    const Case cases[] = {{4, 0, 1}, {4, -100, 1}, {4, 8000, 0}, {6, 8000, 3}, {5, 8000, 2}};
    for (const Case& c : cases) {
        // A fresh sink for each row, so one report per refusal can be checked without lines left
        // over from earlier rows.
        ScopedMemorySink log;
        const std::vector<float> wave(c.samples, 0.1f);
        EXPECT_EQ(AudioClip::fromSamples("Bad", wave, c.rate, c.channels), nullptr)
            << c.samples << " samples, " << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_EQ(linesMentioning(*log, "'Bad'"), 1);
    }
}

TEST(AudioClip, ToneHasItsLengthLevelAndSoftEdges) {
    const auto clip = AudioClip::tone("Blip", 440, 0.25f, 0.5f, 8000);
    ASSERT_NE(clip, nullptr);
    // 0.25 s at 8000 Hz is 2000 frames. The first and last samples must be 0, because a jump at
    // either edge would be heard as a click.
    EXPECT_EQ(clip->frames(), 2000u);
    EXPECT_EQ(clip->samples().front(), 0);
    EXPECT_EQ(clip->samples().back(), 0);
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half of full scale is about 16384. The margin allows for samples that fall beside the crest
    // of the wave.
    EXPECT_NEAR(peak, 16384, 200);  // the sine reaches its amplitude between the fades
}

// The loaders below open SDL's audio: keep it off real speakers.
struct SdlAudioTest : ::testing::Test {
    // Runs once before the first test of the suite, ahead of any SDL audio start, which is when
    // the driver is chosen. The 1 overrides a value already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioTest, WavFileDecodesToTheDeviceFormat) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    writeWav(dir / "hanger.wav", std::vector<std::int16_t>(22050, 1000), 22050);
    const auto clip = AudioClip::load((dir / "hanger.wav").string());
    // Removed before the assertions, so a failing ASSERT cannot leave the folder behind. The clip
    // must hold its decoded samples by then.
    std::filesystem::remove_all(dir);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hanger");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 44100);
    // 22050 samples at 22050 Hz last one second. Conversion to 44100 Hz stereo changes the number
    // of samples but must leave the duration alone.
    EXPECT_NEAR(clip->length(), 1.0, 0.01);
}

TEST_F(SdlAudioTest, FileThatIsNotSoundGivesNullAndOneErrorNamingThePath) {
    const auto path =
        std::filesystem::temp_directory_path() / ("not-sound-" + std::to_string(getpid()) + ".wav");
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(path) << "this is a shopping list, not a sound";
    ScopedMemorySink log;
    EXPECT_EQ(AudioClip::load(path.string()), nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(linesMentioning(*log, path.string()), 1);
}

TEST_F(SdlAudioTest, SdlBackendPlaysLoopsAndStops) {
    SdlAudioBackend backend(4);
    ASSERT_TRUE(backend.ensureDevice());
    const VoiceId loop = backend.play({"Music", blip(), 0.5f, true});
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(backend.isPlaying(loop));
    backend.setGain(loop, 0.1f);
    EXPECT_TRUE(backend.isPlaying(loop));
    backend.stop(loop);
    EXPECT_FALSE(backend.isPlaying(loop));
    // Without a clip there is nothing to play, and the backend answers 0, the id that stands for
    // no voice.
    EXPECT_EQ(backend.play({"Nobody", nullptr, 1.0f, false}), 0u);
}

TEST_F(SdlAudioTest, SdlBackendSaysSoWhenChannelsRunOut) {
    SdlAudioBackend backend(2);
    ASSERT_TRUE(backend.ensureDevice());
    ScopedMemorySink log;
    std::vector<VoiceId> voices;
    // Starts loops, which never free their place, until the first log line appears. The limit of
    // 40 ends the test if the backend never reports running out.
    for (int i = 0; i < 40 && log->lines().empty(); ++i)
        voices.push_back(backend.play({"Music", blip(), 1.0f, true}));
    // The play that triggered the log line is the last one stored, and it must have returned 0.
    EXPECT_EQ(voices.back(), 0u);
    EXPECT_EQ(linesMentioning(*log, "'Music'"), 1);
    for (VoiceId v : voices) backend.stop(v);
}

// ---- the AudioSource behaviour ----

struct AudioSourceBehaviour : AudioPlayback {
    // The scene belongs to the derived fixture, so it is destroyed before the backend and audio
    // system in the base, and the source can still reach them on its way out.
    Scene scene{"Test"};
    SceneObject* object = scene.create("Jukebox");
    AudioSource* source = object->add<AudioSource>();
    AudioSourceBehaviour() {
        source->clip = blip();
        source->output = "Music";
        // This scene has no engine to supply an audio service, so the source is given its system
        // directly.
        source->system = &audio;
    }
};

TEST_F(AudioSourceBehaviour, PlayCountsOnePlayUnderItsObjectName) {
    // Must be off before the scene is activated, or activation would already start a sound and the
    // count of 0 below would fail.
    source->playOnAwake = false;
    scene.activate();
    EXPECT_EQ(backend.totalPlays(), 0);
    source->play();
    EXPECT_EQ(backend.record(), nlohmann::json::parse(R"({"Jukebox": 1})"));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceBehaviour, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    source->loop = true;
    scene.activate();
    EXPECT_EQ(backend.plays("Jukebox"), 1);
    EXPECT_TRUE(source->isPlaying());
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.playingCount(), 0u);
    // Enabling the object again starts a new play, not a resumed one, so the count goes to 2.
    object->setActive(true);
    EXPECT_EQ(backend.plays("Jukebox"), 2);
}

TEST_F(AudioSourceBehaviour, PlayAgainReplacesTheSoundOneShotsLayer) {
    source->playOnAwake = false;
    source->loop = true;
    scene.activate();
    source->play();
    // The second play replaces the first, so one voice sounds although two plays are counted. The
    // one-shot then adds a second voice and a third play, and stop ends both voices.
    source->play();
    EXPECT_EQ(backend.playingCount(), 1u);
    source->playOneShot(blip(), 0.5f);
    EXPECT_EQ(backend.playingCount(), 2u);
    EXPECT_EQ(backend.plays("Jukebox"), 3);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.playingCount(), 0u);
}

TEST_F(AudioSourceBehaviour, VolumeAndSliderFollowAPlayingLoop) {
    source->loop = true;
    source->volume = 0.8f;
    scene.activate();
    EXPECT_NEAR(backend.lastGain("Jukebox").value_or(-1.0f), 0.8f, 1e-6f);
    // The mixer change reaches the loop at once: 0.8 * 0.1 = 0.08.
    audio.mixer().setFloat("MusicVol", -20);
    EXPECT_NEAR(backend.lastGain("Jukebox").value_or(-1.0f), 0.08f, 1e-6f);
    // The volume is a plain field, so writing it notifies nobody. The change to 0.5 * 0.1 = 0.05
    // is checked only after the scene has run its updates.
    source->volume = 0.5f;
    scene.runStarts();
    scene.runUpdates();
    EXPECT_NEAR(backend.lastGain("Jukebox").value_or(-1.0f), 0.05f, 1e-6f);
}

// Two engines, each with its own audio service: a source hears only its own engine's.
TEST_F(AudioSourceBehaviour, FallsBackToItsEnginesAudioService) {
    SilentAudioBackend otherBackend;
    AudioSystem otherAudio(otherBackend);
    Engine mine, other;
    mine.setService(&audio);
    other.setService(&otherAudio);
    mine.scenes().addToBuild("Test", [](Scene&) {});
    Scene* scene = mine.scenes().loadNow(0);
    // No system is assigned to this source, so it has to find one through the engine that owns its
    // scene. The local scene hides the fixture's, which has no engine.
    auto* wired = scene->create("Jukebox")->add<AudioSource>();
    wired->clip = blip();
    wired->playOnAwake = false;
    wired->play();
    EXPECT_EQ(backend.plays("Jukebox"), 1);
    EXPECT_EQ(otherBackend.plays("Jukebox"), 0);
}

TEST_F(AudioSourceBehaviour, CopiesTakeSettingsNotSounds) {
    source->playOnAwake = false;
    source->loop = true;
    scene.activate();
    source->play();
    SceneObject* copy = scene.instantiate(object);
    auto* copied = copy->get<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isPlaying());
    // The copy has no voice of its own yet, so stopping it must not end the original's loop, as it
    // would if the voice id had been copied too.
    copied->stop();
    EXPECT_TRUE(source->isPlaying());
    // The copy can play straight away because it took over the clip and the audio system, and its
    // plays count under its own object name.
    copied->play();
    EXPECT_EQ(backend.plays("Jukebox(Clone)"), 1);
    EXPECT_NEAR(backend.lastGain("Jukebox(Clone)").value_or(-1.0f), 1.0f, 1e-6f);
}

TEST(AudioSourceAlone, WithoutAnyAudioSystemItComplainsOnceAndStaysQuiet) {
    Scene scene("Test");  // no engine, so no audio service either
    auto* source = scene.create("Lonely")->add<AudioSource>();
    source->clip = blip();
    source->playOnAwake = false;
    scene.activate();
    // Two calls fail in a row, once through play and once through playOneShot, but the source may
    // complain only once, so a sound triggered often does not flood the log.
    ScopedMemorySink log;
    source->play();
    source->playOneShot(blip());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(linesMentioning(*log, "'Lonely'"), 1);
}

}  // namespace
}  // namespace platform
