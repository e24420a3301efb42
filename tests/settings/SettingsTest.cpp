// Volumes in decibels and what the store keeps of them, play time over runs, the rating card that
// shows once, and the Leave button.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/system/Prefs.hpp"
#include "platform/system/Storage.hpp"
#include "platform/system/headless/HeadlessServices.hpp"
#include "platform/ui/Ui.hpp"
#include "settings/KeptSettingsReader.hpp"
#include "settings/PlayTime.hpp"
#include "settings/PlayTimerScript.hpp"
#include "settings/QuiScript.hpp"
#include "settings/RateOurApp.hpp"
#include "settings/SetVolumeScript.hpp"
#include "settings/Volume.hpp"
#include "stage/ActiveItems.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using game::clampVolume;
using game::kMinVolume;
using game::SetVolumeScript;
using game::volumeToDecibels;

TEST(Volume, SliderPositionsBecomeDecibelsAndDamagedValuesAreClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float position, kept, dB;
    };
    // The decibels are 20 * log10(position): 0.1 gives -20 and 0.75 gives about -2.499. Zero has
    // no logarithm, so the lowest volume kept is kMinVolume, which plays at -80. Too large a
    // number is cut to 1, but infinity and NaN go to the minimum, so a damaged value turns out
    // quiet and not loud.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f},         {0.75f, 0.75f, -2.499f},     {0.1f, 0.1f, -20.0f},
        {0.0f, kMinVolume, -80.0f}, {-3.0f, kMinVolume, -80.0f}, {1.5f, 1.0f, 0.0f},
        {inf, kMinVolume, -80.0f},  {-inf, kMinVolume, -80.0f},  {std::nanf(""), kMinVolume, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(clampVolume(c.position), c.kept);
        EXPECT_NEAR(volumeToDecibels(c.position), c.dB, 0.01f);
    }
}

// The engine is held by pointer so that run() can replace it, while the storage, the services and
// the mixers stay the same through a test. As the last owning member it is also destroyed first,
// before the things it was given pointers to.
struct SettingsFixture : ::testing::Test {
    testsupport::TempDir dir;
    Storage storage{dir.path()};
    std::unique_ptr<Prefs> prefs;
    // The lambda looks up engine only when it is called. That is why it may name a member that is
    // declared later and still null at this point, and why it reaches the current engine after
    // each run().
    HeadlessServices services{std::nullopt, [this] { engine->quit(); }};
    AudioMixer music, sfx;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;

    void SetUp() override {
        storage.ensureFolders();
        music.addGroup("Music");
        music.exposeParameter("MusicVol", "Music");
        sfx.addGroup("SFX");
        sfx.exposeParameter("SFX_MasterVol", "SFX");
        run();
    }
    // A new run of the game on the same folder.
    void run() {
        // The old scene is unloaded while its engine and prefs still exist, so its scripts can end
        // properly. The old engine is then replaced before the prefs it points to.
        if (engine) engine->scenes().unloadAll();
        engine = std::make_unique<Engine>();
        // A new Prefs on the same file is what makes this a restart: only values that were written
        // to disk come back.
        prefs = std::make_unique<Prefs>(dir / "prefs.json", &storage);
        engine->setService(&storage);
        engine->setService(prefs.get());
        // The type is named so that the object is registered as the Services interface and not as
        // HeadlessServices.
        engine->setService<Services>(&services);
        engine->scenes().addToBuild("settings", [](Scene&) {});
        scene = engine->scenes().loadNow(0);
    }
    // Unloads while every member is still alive, since scripts may write to the prefs or use the
    // mixers as they go.
    void TearDown() override { engine->scenes().unloadAll(); }

    SceneObject* slider(const std::string& name) {
        SceneObject* o = scene->create(name);
        o->add<RectTransform>();
        // The range starts at kMinVolume and not at 0, so the left end of the slider means -80 dB
        // and not minus infinity.
        o->add<Slider>()->setRange(kMinVolume, 1);
        return o;
    }
    SetVolumeScript* volumes() {
        // Wired while hidden, as the scene does; the settings show later.
        SceneObject* card = scene->create("Settings");
        card->setActive(false);
        auto* v = card->add<game::SetVolumeScript>();
        v->mixer = &music;
        v->SFXmixer = &sfx;
        v->slider = slider("MusicSlider");
        v->SFXslider = slider("SFXSlider");
        card->setActive(true);
        return v;
    }
    float value(SceneObject* o) { return o->get<Slider>()->value(); }
    // The check on getFloat matters because v starts at 0, which is also full volume in decibels.
    // A misspelled parameter would otherwise pass for a real reading.
    float dB(AudioMixer& m, const char* p) {
        float v = 0;
        EXPECT_TRUE(m.getFloat(p, v));
        return v;
    }
    // The temporary stream closes the file at the end of its statement, so run() finds the
    // complete text. Every object pointer from before this call belongs to the old scene and must
    // be fetched again.
    void writePrefs(const std::string& json) {
        std::ofstream(dir / "prefs.json") << json;
        run();
    }
};

TEST_F(SettingsFixture, TheFirstRunShowsBothSlidersAtThreeQuarters) {
    auto* v = volumes();
    EXPECT_EQ(value(v->slider), 0.75f);
    EXPECT_EQ(value(v->SFXslider), 0.75f);
}

// What the sliders show is what plays, before any slider has moved.
TEST(FirstRunVolumes, TheMixersPlayWhatTheStageSlidersShow) {
    testsupport::TempDir dir;
    app::GameHost host(testsupport::stageConfig(dir / "data"));
    ASSERT_FALSE(host.start());
    std::ostringstream out, err;
    // The tutorial is closed first and then the settings are opened, so that the sliders are on
    // show when they are queried. The three printing commands come last, and the checks below rely
    // on their order.
    std::istringstream in(
        "frames 2\ncall Tutorial Tutorial_PagesScript.Close\ntap SettingsBTN\n"
        "query MusicSlider\nquery SFXSlider\nstate -\n");
    ASSERT_EQ(app::ScriptRunner(host, out, err).run(in, "volumes.script"), 0) << err.str();
    std::vector<nlohmann::json> printed;
    std::istringstream lines(out.str());
    std::string pending;  // the state is printed over many lines
    for (std::string line; std::getline(lines, line);) {
        pending += line + "\n";
        // With exceptions switched off, unfinished JSON comes back as discarded, and the next line
        // is added to it. A one-line answer parses at once, while the state parses only when its
        // last line is in.
        auto value = nlohmann::json::parse(pending, nullptr, false);
        if (value.is_discarded()) continue;
        printed.push_back(std::move(value));
        pending.clear();
    }
    // Two queries and one state. A line that is not JSON would stay in pending and spoil
    // everything after it, so the count would come out too low.
    ASSERT_EQ(printed.size(), 3u);
    const nlohmann::json& audio = printed[2]["audio"];
    struct Case {
        const char* slider;
        const char* parameter;
        const nlohmann::json& query;
    };
    // Each case holds a reference into printed, so nothing may be added to that vector from here
    // on.
    const Case cases[] = {{"MusicSlider", "MusicVol", printed[0]},
                          {"SFXSlider", "SFX_MasterVol", printed[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ASSERT_TRUE(c.query["shown"].get<bool>());
        const float shown = c.query["value"].get<float>();
        EXPECT_FLOAT_EQ(shown, game::kDefaultVolume);
        ASSERT_TRUE(audio.contains(c.parameter)) << audio.dump();
        // The expected decibels are worked out from the value the slider shows, so this compares
        // what is seen with what is heard.
        EXPECT_NEAR(audio[c.parameter].get<float>(), volumeToDecibels(shown), 0.01f);
    }
}

TEST_F(SettingsFixture, VolumesSurviveARestartInDecibels) {
    auto* v = volumes();
    v->SetLevel(0.1f);
    v->SetSFXLevel(1.0f);
    EXPECT_NEAR(dB(music, "MusicVol"), -20.0f, 0.01f);
    EXPECT_NEAR(dB(sfx, "SFX_MasterVol"), 0.0f, 0.01f);
    // Must come before run(), which starts from the file again. volumes() is then called a second
    // time because the first script and its sliders went with the old scene.
    v->SaveVolumePrefs();
    run();
    v = volumes();
    EXPECT_FLOAT_EQ(value(v->slider), 0.1f);
    EXPECT_FLOAT_EQ(value(v->SFXslider), 1.0f);
}

TEST_F(SettingsFixture, ClosingTheSettingsAnyWayWritesTheVolumes) {
    auto* v = volumes();
    v->SetLevel(0.2f);
    v->SetSFXLevel(0.4f);
    // A second Prefs opened on the file shows what is on disk, while the fixture's own prefs may
    // already hold newer values in memory. The default of -1 lies outside the volume range, so it
    // can only mean that nothing is stored.
    EXPECT_FLOAT_EQ(Prefs(dir / "prefs.json").getFloat("MusicVolume", -1), -1) << "not yet on disk";
    // A touch beside the card hides the settings without the gear's save.
    v->object()->setActive(false);
    Prefs onDisk(dir / "prefs.json");
    EXPECT_FLOAT_EQ(onDisk.getFloat("MusicVolume", -1), 0.2f);
    EXPECT_FLOAT_EQ(onDisk.getFloat("SFXVolume", -1), 0.4f);
}

TEST_F(SettingsFixture, StoredVolumesOutOfRangeAreClampedAndStoredClamped) {
    struct Case {
        const char* name;
        std::string stored;  // the "MusicVolume" entry of the file
        float shown;
        bool rewritten;
    };
    // Numbers out of range are clamped and written back, so 7.5 becomes 1 both on the slider and
    // in the store. An entry of another type does not count as a volume: the slider shows the
    // default 0.75, and no rewrite is checked.
    const Case cases[] = {
        {"above 1", R"("floats":{"MusicVolume":7.5})", 1.0f, true},
        {"zero", R"("floats":{"MusicVolume":0})", game::kMinVolume, true},
        {"below zero", R"("floats":{"MusicVolume":-2})", game::kMinVolume, true},
        {"huge", R"("floats":{"MusicVolume":3e38})", 1.0f, true},
        {"in range", R"("floats":{"MusicVolume":0.5})", 0.5f, false},
        {"an int", R"("ints":{"MusicVolume":1})", 0.75f, false},
        {"a string", R"("strings":{"MusicVolume":"loud"})", 0.75f, false},
        {"nothing stored", "", 0.75f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePrefs("{" + c.stored + "}");
        auto* v = volumes();
        EXPECT_FLOAT_EQ(value(v->slider), c.shown);
        if (c.rewritten) {
            EXPECT_FLOAT_EQ(prefs->getFloat("MusicVolume"), c.shown);
        }
        // The registry applies the stored volume too, and never gives the mixer minus infinity.
        music.setFloat("MusicVol", 0);
        sfx.setFloat("SFX_MasterVol", 0);
        // The holder stays inactive until both mixers are set, so the registry has them when it
        // wakes and applies the volumes. Both parameters were put to 0 just before, so a level
        // other than 0 comes from the registry and not from the settings script.
        SceneObject* holder = scene->create("ScriptHolder");
        holder->setActive(false);
        auto* registry = holder->add<game::ActiveItems>();
        holder->add<game::KeptSettingsReader>();
        registry->MusicMixer = &music;
        registry->SFXMixer = &sfx;
        holder->setActive(true);
        EXPECT_NEAR(dB(music, "MusicVol"), volumeToDecibels(c.shown), 0.01f);
        EXPECT_TRUE(std::isfinite(dB(music, "MusicVol")));
        // No sound volume is stored in any of these: it plays the slider's default.
        EXPECT_NEAR(dB(sfx, "SFX_MasterVol"), volumeToDecibels(game::kDefaultVolume), 0.01f);
    }
}

TEST(PlayTime, BreaksDownAndAddsWithoutOverflow) {
    struct Breakdown {
        std::int64_t total;
        game::PlayTimeBreakdown parts;
    };
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. 400 days and 61 seconds show
    // that days are not folded into anything larger. A negative total breaks down to all zeros.
    const Breakdown breakdowns[] = {
        {0, {0, 0, 0, 0}},
        {59, {0, 0, 0, 59}},
        {3725, {0, 1, 2, 5}},
        {86399, {0, 23, 59, 59}},
        {86400 * 400 + 61, {400, 0, 1, 1}},
        {-5, {0, 0, 0, 0}},
    };
    for (const Breakdown& b : breakdowns) {
        SCOPED_TRACE(b.total);
        EXPECT_EQ(game::breakDown(b.total), b.parts);
    }
    struct Sum {
        std::int64_t earlier, thisRun;
        int total;
    };
    // The sum stops at INT_MAX, and a negative part counts as 0, so -100 and 30 give 30. Two
    // INT64_MAX values would overflow if they were simply added, so the limit has to take effect
    // before the addition.
    const Sum sums[] = {
        {10, 5, 15},    {INT_MAX, 1, INT_MAX},           {INT_MAX - 1, INT_MAX, INT_MAX},
        {-100, 30, 30}, {INT64_MAX, INT64_MAX, INT_MAX}, {0, -7, 0},
    };
    for (const Sum& s : sums) {
        SCOPED_TRACE(std::to_string(s.earlier) + " + " + std::to_string(s.thisRun));
        EXPECT_EQ(game::addPlayTime(s.earlier, s.thisRun), s.total);
    }
}

TEST_F(SettingsFixture, PlayTimeCountsSecondsAndIsAddedWhenTheGameQuits) {
    struct Case {
        const char* name;
        std::string stored;
        int seconds;
        int total;
    };
    // The stored total and this run are added under the same rules as addPlayTime: -50 counts as 0
    // and leaves 2, and a total already at the top stays there.
    const Case cases[] = {
        {"first run", "{}", 3, 3},
        {"earlier runs", R"({"ints":{"PlayedTime":100}})", 2, 102},
        {"damaged, below zero", R"({"ints":{"PlayedTime":-50}})", 2, 2},
        {"at the top", R"({"ints":{"PlayedTime":2147483647}})", 2, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePrefs(c.stored);
        ScopedMemorySink log;
        SceneObject* holder = scene->create("ScriptHolder");
        holder->add<game::KeptSettingsReader>();  // before the registry, which takes it at once
        holder->add<game::ActiveItems>()->ScriptHolder = holder;
        auto* timer = holder->add<game::PlayTimerScript>();
        timer->ScriptHolder = holder;
        // A second is 60 frames, and one frame more is run to complete the last one: 3 seconds
        // take 181 frames.
        for (int i = 0; i < 60 * c.seconds + 1; ++i) engine->frame();
        EXPECT_EQ(timer->playtime, c.seconds);
        // Quitting is what writes the total, so the file is read only after it, through a fresh
        // Prefs.
        engine->quit();
        EXPECT_EQ(Prefs(dir / "prefs.json").getInt("PlayedTime"), c.total) << "saved to the file";
        EXPECT_TRUE(log->contains("Played Time=" + std::to_string(c.total), LogLevel::Info));
    }
}

TEST_F(SettingsFixture, GetPlayTimeLogsThisRunAndEarlierRunsBrokenDown) {
    // 90061 is 86400 + 3600 + 60 + 1, so a breakdown with two units mixed up would show in the log
    // line.
    writePrefs(R"({"ints":{"PlayedTime":90061}})");
    SceneObject* holder = scene->create("ScriptHolder");
    holder->add<game::KeptSettingsReader>();  // before the registry, which takes it at once
    holder->add<game::ActiveItems>()->ScriptHolder = holder;
    auto* timer = holder->add<game::PlayTimerScript>();
    timer->ScriptHolder = holder;
    engine->frame();
    // Each tick counts one second. Calling it directly saves running 223500 frames, and the single
    // frame before it lets the scripts start first.
    for (int i = 0; i < 3725; ++i) timer->tick();
    EXPECT_EQ((std::array{timer->days, timer->hours, timer->minutes, timer->seconds}),
              (std::array{0, 1, 2, 5}));
    ScopedMemorySink log;
    timer->GetPlayTime();
    EXPECT_TRUE(
        log->contains("This Session's Playtime = 0 Days 1 Hours 2 Minutes 5 Seconds", LogLevel::Info));
    EXPECT_TRUE(log->contains("Played Time=1 Days 1 Hours 1 Minutes 1 Seconds", LogLevel::Info));
}

struct Prompt {
    game::RateOurApp* rate;
    game::PlayTimerScript* timer;
    SceneObject* card;
};

TEST_F(SettingsFixture, TheRatingCardShowsOnceTheThresholdIsMetAndNeverAgain) {
    struct Case {
        const char* name;
        std::string stored;
        bool startScreen;
        int thisRun;
        bool shown;
    };
    // The limit is 65 seconds for earlier runs and this one together: 60 + 5 shows the card, 64
    // alone does not. A damaged negative total counts as 0, so 10 seconds stay 10. A stored 1 for
    // "nevershowthisagain" outweighs any play time.
    const Case cases[] = {
        {"first run, too early", "{}", false, 64, false},
        {"first run, at 65 seconds", "{}", false, 65, true},
        {"earlier runs make up the rest", R"({"ints":{"PlayedTime":60}})", false, 5, true},
        {"shown before", R"({"ints":{"PlayedTime":5000,"RateOurApp.nevershowthisagain":1}})", false, 100,
         false},
        {"start screen reads the store", R"({"ints":{"PlayedTime":70}})", true, 0, true},
        {"start screen, too early", R"({"ints":{"PlayedTime":64}})", true, 0, false},
        {"damaged total", R"({"ints":{"PlayedTime":-2147483648}})", false, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePrefs(c.stored);
        SceneObject* holder = scene->create("ScriptHolder");
        // On the start screen there is no registry to ask for the earlier total, so the card has
        // to read it from the store.
        if (!c.startScreen) {
            holder->add<game::KeptSettingsReader>();  // before the registry, which takes it at once
            holder->add<game::ActiveItems>()->ScriptHolder = holder;
        }
        auto* timer = holder->add<game::PlayTimerScript>();
        timer->ScriptHolder = holder;
        SceneObject* card = scene->create("RateGameCanvas");
        card->setActive(false);
        auto* rate = scene->create("Rate")->add<game::RateOurApp>();
        rate->ScriptHolder = holder;
        rate->RateGameCanvas = card;
        rate->startscreen = c.startScreen;
        engine->frame();
        // Set only after the frame, once the scripts have started, so that the check sees exactly
        // this value.
        timer->playtime = c.thisRun;
        rate->CheckIfRequirementsMet();
        EXPECT_EQ(card->activeSelf(), c.shown);
        const bool wasShown = c.shown || c.stored.find("nevershow") != std::string::npos;
        // Read from disk, because the mark has to hold in the next run too.
        EXPECT_EQ(Prefs(dir / "prefs.json").getInt("RateOurApp.nevershowthisagain"), wasShown ? 1 : 0);
        // A second check never shows it again, however long the play.
        card->setActive(false);
        timer->playtime = 100000;
        rate->CheckIfRequirementsMet();
        // Cases that were too early before do show the card now, since 100000 seconds are far past
        // 65. So it is the stored mark that keeps the others hidden, and not a check that works
        // only once.
        EXPECT_EQ(card->activeSelf(), !wasShown);
    }
}

TEST_F(SettingsFixture, TheRateButtonOpensOnlyAnHttpsStorePage) {
    struct Case {
        const char* link;
        bool opened;
        const char* logged;
    };
    // The last case passes the https test but has nothing after it, so it fails one step later, at
    // the opening, with a different message.
    const Case cases[] = {
        {"https://example.org/dress-up", true, nullptr},
        {"market://details?id=org.example.dressup", false, "is not an https:// link"},
        {"http://example.org/dress-up", false, "is not an https:// link"},
        {"", false, "is not an https:// link"},
        {"https://", false, "could not open the store page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ScopedMemorySink log;
        SceneObject* card = scene->create("RateGameCanvas");
        auto* rate = card->add<game::RateOurApp>();
        rate->RateGameCanvas = card;
        rate->storePage = c.link;
        // The services object lives through all cases and its record keeps growing, so each case
        // compares with the count before its own tap.
        const std::size_t before = services.record()["links"].size();
        rate->RateTheApp();
        EXPECT_EQ(services.record()["links"].size(), before + (c.opened ? 1 : 0));
        if (c.logged) {
            EXPECT_TRUE(log->containsAny(c.logged));
        }
        // Checked for every link, opened or refused: a bad store page must not leave the player
        // stuck on the card.
        EXPECT_FALSE(card->activeSelf()) << "the card closes";
    }
}

TEST_F(SettingsFixture, LeaveEndsTheGameAndKeepsThePlayTime) {
    SceneObject* holder = scene->create("ScriptHolder");
    holder->add<game::KeptSettingsReader>();  // before the registry, which takes it at once
    holder->add<game::ActiveItems>()->ScriptHolder = holder;
    holder->add<game::PlayTimerScript>()->ScriptHolder = holder;
    auto* leave = scene->create("LeaveBTN")->add<game::QuiScript>();
    // 120 frames make two seconds, and the extra one completes the second of them, which gives the
    // 2 read from the file below.
    for (int i = 0; i < 121; ++i) engine->frame();
    // The button asks the services to quit, and the fixture's lambda passes that on to the engine.
    // Both ends are checked, and the play time in the file shows that the engine's quit also ran
    // the saving.
    leave->QuitGame();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(services.record()["quit"].get<bool>());
    EXPECT_EQ(Prefs(dir / "prefs.json").getInt("PlayedTime"), 2);
}

}  // namespace
