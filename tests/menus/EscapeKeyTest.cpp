// The Escape key closes what lies on top, one thing a press, as a touch beside it would.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameHost.hpp"
#include "app/ScriptRunner.hpp"
#include "pictures/PictureMode.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// The two overlays are compared together, so a press that closes both at once, or the wrong one,
// fails with a single comparison.
struct Shown {
    bool settings, pictureMode;
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print both states in words. It must stay in the namespace of Shown,
// where the test library's printing finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{settings " << s.settings << ", picture mode " << s.pictureMode << "}";
}

}  // namespace

// Each case gives the state before and after a single press. With the settings over the picture
// mode, {true, true} must become {false, true}: the upper one goes and the lower one stays for the
// next press.
TEST(EscapeKey, ClosesTheUppermostOverlayThenThePictureMode) {
    struct Case {
        const char* what;
        const char* lines;
        bool settingsOnTop;  // shown by hand over what the lines opened
        Shown before, after;
    };
    const Case cases[] = {
        {"the settings", "tap SettingsBTN\n", false, {true, false}, {false, false}},
        {"the picture mode", "tap PictureModeBTN\nwait 1\n", false, {false, true}, {false, false}},
        {"the settings over the picture mode",
         "tap PictureModeBTN\nwait 1\n",
         true,
         {true, true},
         {false, true}},
        {"nothing open: she stays", "", false, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and host for each case, so stored settings and open overlays do not carry
        // over.
        testsupport::TempDir dir;
        app::HostConfig config = testsupport::stageConfig(dir / "data");
        app::GameHost host(config);
        ASSERT_FALSE(host.start());
        platform::Scene& scene = *host.engine().activeScene();
        // Reads the state from the scene at each call. The picture mode counts as on if any
        // PictureMode behaviour in the scene says so.
        auto shown = [&] {
            bool pictures = false;
            for (platform::SceneObject* o : scene.listDepthFirst())
                if (auto* m = o->get<game::PictureMode>()) pictures = pictures || m->isOn;
            return Shown{scene.findIncludingInactive("Settings")->activeInHierarchy(), pictures};
        };
        // Gives back the error text when a script fails and an empty string when it succeeds, so
        // comparing with "" prints the reason in the failure message.
        auto run = [&](const std::string& lines) {
            std::ostringstream out, err;
            std::istringstream in(lines);
            return app::ScriptRunner(host, out, err).run(in, "escape.script") == 0 ? std::string()
                                                                                   : err.str();
        };
        // The first run's tutorial, uppermost, is put away first.
        ASSERT_EQ(run(std::string("frames 2\ncall Tutorial Tutorial_PagesScript.Close\n") + c.lines), "");
        // Comes after the case's lines, so that the settings open over a picture mode that is
        // already on.
        if (c.settingsOnTop) scene.findIncludingInactive("Settings")->setActive(true);
        EXPECT_EQ(shown(), c.before);
        ASSERT_EQ(run("press Escape\nframes 2\n"), "");
        EXPECT_EQ(shown(), c.after);
        // Holds for the bare stage too: there the press leaves the two overlays as they were and
        // does not end the game outright.
        EXPECT_FALSE(host.engine().quitRequested());
    }
}

namespace {

// The stage on a fresh data folder, its first-run tutorial put away so the stage is bare.
struct BareStage {
    // Declared before host so that it is destroyed after it, and the game's data folder lasts as
    // long as the game.
    testsupport::TempDir dir;
    std::unique_ptr<app::GameHost> host;

    BareStage() {
        app::HostConfig config = testsupport::stageConfig(dir / "data");
        host = std::make_unique<app::GameHost>(config);
        // start() gives a true value on failure. It throws because the fatal assertions of the
        // test library return from the function, which a constructor does not allow.
        if (host->start()) throw std::runtime_error("the stage did not start");
        // A frame runs before the tutorial is switched off and another after it, so the first
        // script meets a settled stage.
        host->frame();
        find("Tutorial")->setActive(false);
        host->frame();
    }
    // Finds inactive objects too, which is needed to open an overlay by hand or to ask about a
    // closed one. The result is used without a check, so the name must exist in the scene.
    platform::SceneObject* find(const std::string& name) {
        return host->engine().activeScene()->findIncludingInactive(name);
    }
    bool shows(const std::string& name) { return find(name)->activeInHierarchy(); }
    // The lines' error, empty when they all ran.
    std::string run(const std::string& lines) {
        // Every call makes a new runner on the same host, so what one script opened is still there
        // for the next.
        std::ostringstream out, err;
        std::istringstream in(lines);
        return app::ScriptRunner(*host, out, err).run(in, "escape.script") == 0 ? std::string() : err.str();
    }
};

}  // namespace

// Goes through the overlays one by one, with a new stage for each. The overlay must be seen open
// before the press, or a script that opened nothing would pass.
TEST(EscapeKey, ClosesEachOverlayAndNeverAsksToLeaveOverOne) {
    struct Case {
        const char* what;
        const char* lines;   // open it as the player would
        const char* byHand;  // or switch it on directly
        const char* opened;  // shows until Escape
        const char* stays;   // still shows after it (what lay under the overlay), or null
    };
    const Case cases[] = {
        {"the settings", "tap SettingsBTN\n", nullptr, "Settings", nullptr},
        {"the tutorial from the settings", "tap SettingsBTN\ntap TutorialBTN\n", nullptr, "Tutorial",
         nullptr},
        {"the language chooser over the settings", "tap SettingsBTN\ntap LanguageBTN\n", nullptr,
         "LanguageSelectPopup", "Settings"},
        {"the save card", "tap SaveBTN\nwait 0.5\n", nullptr, "SaveCard", nullptr},
        {"the delete question inside the save card", "tap SaveBTN\nwait 0.5\ntap SlotDelete2\n", nullptr,
         "DeleteAsk2", "SaveCard"},
        {"the rating card", "", "RateGameCanvas", "RateGameCanvas", nullptr},
        {"a picture shown full screen", "", "ScreenshotCanvas", "ScreenshotCanvas", nullptr},
        {"the question to leave", "press Escape\nframes 1\n", nullptr, "LeaveGameCanvas", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BareStage stage;
        ASSERT_EQ(stage.run(c.lines), "");
        // For overlays without lines to open them here: the object is switched on directly, and
        // the press must close it just the same.
        if (c.byHand) stage.find(c.byHand)->setActive(true);
        ASSERT_TRUE(stage.shows(c.opened));
        // What lies beneath is checked before the press as well, so that finding it afterwards
        // means it stayed and was not opened by the press.
        if (c.stays) {
            ASSERT_TRUE(stage.shows(c.stays));
        }
        ASSERT_EQ(stage.run("press Escape\nframes 2\n"), "");
        EXPECT_FALSE(stage.shows(c.opened));
        if (c.stays) {
            EXPECT_TRUE(stage.shows(c.stays));
        }
        // Also covers the case where the question to leave is itself the open overlay: the press
        // must close it and not ask again at once.
        EXPECT_FALSE(stage.shows("LeaveGameCanvas")) << "one press closes one thing";
        EXPECT_FALSE(stage.host->engine().quitRequested());
    }
}

// Escape on the bare stage only opens the question. Each case then answers it in a different way,
// and the game may end in just one of them.
TEST(EscapeKey, OnTheBareStageAsksWhetherToLeaveAndOnlyYesLeaves) {
    struct Case {
        const char* what;
        const char* answer;
        bool quits;
    };
    const Case cases[] = {
        {"Escape again", "press Escape\nframes 2\n", false},
        {"no", "tap LeaveNoBTN\n", false},
        {"a touch beside the card", "tapat 20 20\n", false},
        {"yes", "tap LeaveYesBTN\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BareStage stage;
        // The wait of 2.2 seconds comes before the question so that there is play time to store:
        // the check for yes expects at least 2 in PlayedTime.
        ASSERT_EQ(stage.run("wait 2.2\npress Escape\nframes 2\n"), "");
        ASSERT_TRUE(stage.shows("LeaveGameCanvas"));
        EXPECT_FALSE(stage.host->engine().quitRequested()) << "asked, not left";
        ASSERT_EQ(stage.run(c.answer), "");
        EXPECT_EQ(stage.host->engine().quitRequested(), c.quits);
        // The request is looked for in two places, the engine's flag and the record kept by the
        // headless services, and both must agree with the answer.
        EXPECT_EQ(stage.host->headlessServices()->record()["quit"].get<bool>(), c.quits);
        if (c.quits) {
            EXPECT_GE(stage.host->prefs().getInt("PlayedTime"), 2) << "leaving keeps the play time";
        } else {
            // The three answers that do not leave must also put the question away.
            EXPECT_FALSE(stage.shows("LeaveGameCanvas"));
        }
    }
}

// Tapping a field on the save card starts typing in it, and the press then goes to that field. If
// it also reached the overlays, the card behind the field would close.
TEST(EscapeKey, BelongsToTheFieldBeingTyped) {
    const char* fields[] = {"SlotName1", "PageField"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        BareStage stage;
        ASSERT_EQ(
            stage.run(std::string("tap SaveBTN\nwait 0.5\ntap ") + field + "\npress Escape\nframes 2\n"), "");
        EXPECT_TRUE(stage.shows("SaveCard"));
        EXPECT_FALSE(stage.shows("LeaveGameCanvas"));
        EXPECT_FALSE(stage.host->engine().quitRequested());
    }
}

// The stage is bare when nothing shows over it, whatever lies switched on off the screen.
TEST(EscapeKey, AsksToLeaveWhenNothingShowsOverTheStage) {
    struct Case {
        const char* what;
        const char* lines;
    };
    // The last two cases leave objects switched on but slid off the screen. If Escape went by what
    // is active alone, it would close something the player cannot see instead of asking. The waits
    // let the slides finish first.
    const Case cases[] = {
        {"nothing opened", ""},
        {"the wardrobe slid away by its handle", "tap PanelHandle\nwait 1\n"},
        // The save slides the wardrobe away with the card still on it.
        {"the save card gone with the wardrobe after a save",
         "tap SaveBTN\nwait 0.5\ntap SlotSave1\nwait 2.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BareStage stage;
        ASSERT_EQ(stage.run(c.lines), "");
        // Run apart from the case's lines, so a failure shows whether the preparation or the key
        // press went wrong.
        ASSERT_EQ(stage.run("press Escape\nframes 2\n"), "");
        EXPECT_TRUE(stage.shows("LeaveGameCanvas"));
        EXPECT_FALSE(stage.host->engine().quitRequested());
    }
}

// The start screen as a first run reaches it from the first scene: the language chooser is
// offered over it. Escape closes the chooser as a touch beside it does; with nothing open the key
// does nothing, so the press after the one that closed the chooser never ends the game.
TEST(EscapeKey, OnTheStartScreenClosesTheChooserAndNeverLeaves) {
    // Every case begins with the chooser on offer. Its lines either leave it open, close it, or
    // close it and open it again, and chooserBefore says which state the tested press meets.
    struct Case {
        const char* what;
        const char* lines;  // after the chooser was offered
        bool chooserBefore;
    };
    const Case cases[] = {
        {"the chooser offered on the first run", "", true},
        {"the chooser opened by its button", "tapat 20 20\ntap LanguageBTN\n", true},
        {"nothing open", "tapat 20 20\n", false},
        {"a second press after the chooser closed", "press Escape\nframes 2\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        app::HostConfig config = testsupport::stageConfig(dir / "data");
        // stageConfig() sets a scene to start in, so it is cleared here to go the way a player
        // does.
        config.scene.clear();  // from the first scene, as the game starts
        app::GameHost host(config);
        ASSERT_FALSE(host.start());
        auto run = [&](const std::string& lines) {
            std::ostringstream out, err;
            std::istringstream in(lines);
            return app::ScriptRunner(host, out, err).run(in, "escape.script") == 0 ? std::string()
                                                                                   : err.str();
        };
        ASSERT_EQ(run("frames 3\n"), "");
        // Taken only after the frames above, when the start screen has replaced the first scene.
        // The address is compared again at the end to show that the press did not change scenes.
        platform::Scene& scene = *host.engine().activeScene();
        ASSERT_EQ(scene.name(), "Start");
        platform::SceneObject* chooser = scene.findIncludingInactive("LanguageSelectPopup");
        ASSERT_TRUE(chooser->activeInHierarchy()) << "a first run offers the chooser";
        ASSERT_EQ(run(c.lines), "");
        ASSERT_EQ(chooser->activeInHierarchy(), c.chooserBefore);
        ASSERT_EQ(run("press Escape\nframes 2\n"), "");
        EXPECT_FALSE(chooser->activeInHierarchy());
        EXPECT_EQ(host.engine().activeScene(), &scene) << "still the start screen";
        // find() may give null, so the button is tested for existence before it is asked whether
        // it is active.
        EXPECT_TRUE(scene.find("PlayBTN") && scene.find("PlayBTN")->activeInHierarchy());
        EXPECT_FALSE(host.engine().quitRequested());
        EXPECT_FALSE(host.headlessServices()->record()["quit"].get<bool>());
    }
}
