// What a headless run takes from its command line, and how it ends.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameHost.hpp"
#include "app/Options.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StateDump.hpp"
#include "content/Content.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Png.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

namespace {

// Names of the objects whose quit step ran, in order. It is global because the engine calls onQuit
// with no link to the test, and it outlives a single test, so a test that reads it has to clear it
// first.
std::vector<std::string> g_quits;

// A "Leave" button's behaviour: it asks the device to end the game, as the game's own quit does.
class Leaver : public platform::BehaviourOf<Leaver> {
   public:
    // Reached by the script line "call LeaveBTN Leaver.Leave". Any other operation name is
    // reported as unknown and leaves the game running.
    platform::InvokeResult invoke(std::string_view operation, std::string_view) override {
        if (operation != "Leave") return platform::InvokeResult::UnknownOperation;
        engine()->service<platform::Services>()->quit();
        return platform::InvokeResult::Done;
    }
    // Adds one entry per call, so a quit step that ran twice would show up as a second name.
    void onQuit() override { g_quits.push_back(object()->name()); }
};

// Fields of each kind a behaviour may list.
class Dial : public platform::BehaviourOf<Dial> {
   public:
    int turns = 3;
    // 12.5 has an exact binary form, so the float still equals the 12.5 in the expected JSON after
    // it is widened to double.
    float angle = 12.5f;
    bool locked = true;
    std::string label = "not listed: only numbers and flags are";
    // The names given here become the second half of the query's keys, as in "Dial.turns". The
    // label is offered as well, to show that text is left out of the result.
    void references(platform::RefVisitor& v) override {
        v.value("turns", turns);
        v.value("angle", angle);
        v.value("locked", locked);
        v.value("label", label);
    }
};

app::HostConfig configFor(const std::filesystem::path& data) { return testsupport::stageConfig(data); }

}  // namespace

TEST(GameHost, StartsAtTheFirstOrTheNamedSceneAndNamesTheScenesForAnUnknownOne) {
    struct Case {
        std::string scene;
        const char* started;  // the active scene's name, or null when refused
        const char* problem;
    };
    const Case cases[] = {
        {"", "First", nullptr},
        {"Start", "Start", nullptr},
        {"Stage", "Stage", nullptr},
        {"Backstage", nullptr, "there is no scene \"Backstage\" (the scenes are: First, Start, Stage)"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        app::HostConfig config = configFor(dir.path());
        config.scene = c.scene;
        // Asked before any host exists. The start below must then give the very same text, so a
        // bad scene name can be refused early with the message that the start itself would give.
        EXPECT_EQ(app::GameHost::sceneProblem(config).value_or(""), c.problem ? c.problem : "") << c.scene;
        app::GameHost host(config);
        const auto problem = host.start();
        EXPECT_EQ(problem.value_or(""), c.problem ? c.problem : "") << c.scene;
        EXPECT_EQ(content::sceneNames(), host.engine().scenes().namesInBuild())
            << "the names checked before the start are the scenes the start registers";
        platform::Scene* active = host.engine().activeScene();
        if (c.started) {
            ASSERT_NE(active, nullptr) << c.scene;
            EXPECT_EQ(active->name(), c.started);
        } else {
            EXPECT_EQ(active, nullptr) << c.scene << ": nothing is loaded";
        }
    }
}

TEST(GameHost, HeadlessPicturesGoToTheGivenFolder) {
    testsupport::TempDir dir;
    app::HostConfig config = configFor(dir / "data");
    config.picturesDir = dir / "pictures";
    app::GameHost host(config);
    // start() returns a problem when there is one, so false here means that the game started.
    ASSERT_FALSE(host.start());
    // The picture's content does not matter; a blank 4 x 4 image is enough to have real PNG bytes
    // to save.
    const auto png = platform::encodePng(platform::Image(4, 4));
    ASSERT_TRUE(host.services().saveToGallery(png, "DressUp", "Look.png"));
    // The file lands under the given folder, then the album name, then the file name; the data
    // folder is a separate one.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "pictures" / "DressUp" / "Look.png"));
}

TEST(GameHost, AQuitAskedByTheGameEndsTheScriptAfterEveryQuitStep) {
    g_quits.clear();
    testsupport::TempDir dir;
    app::GameHost host(configFor(dir.path()));
    ASSERT_FALSE(host.start());
    // The button is added to the scene after the start, so the script's call can find it by name.
    host.engine().activeScene()->create("LeaveBTN")->add<Leaver>();
    std::ostringstream out, err;
    // One frame runs before the quit. The state and the five frames after it are there only to be
    // skipped: the first would leave text in the output and the second would raise the frame
    // count.
    std::istringstream script("frames 1\ncall LeaveBTN Leaver.Leave\nstate -\nframes 5\n");
    // Taken after the start, so frames run while loading do not count. Only the script's "frames
    // 1" may add to it.
    const std::uint64_t before = host.engine().frameCount();
    EXPECT_EQ(app::ScriptRunner(host, out, err).run(script, "leave.script"), 0) << err.str();
    EXPECT_TRUE(host.engine().quitRequested());
    EXPECT_EQ(g_quits, std::vector<std::string>{"LeaveBTN"}) << "its quit step ran, once";
    EXPECT_EQ(out.str(), "") << "the lines after the quit do not run";
    EXPECT_EQ(host.engine().frameCount(), before + 1) << "no frame runs after the quit";
    EXPECT_EQ(host.headlessServices()->record()["quit"], true);
}

TEST(Options, SceneAndPicturesOnTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;  // null when accepted
        std::string scene;
        std::string pictures;
    };
    const Case cases[] = {
        {{"--scene", "Stage"}, nullptr, "Stage", ""},
        {{"--headless", "--script", "-", "--pictures", "/tmp/p", "--scene", "Stage"},
         nullptr,
         "Stage",
         "/tmp/p"},
        {{"--scene"}, "--scene needs a scene name", "", ""},
        {{"--headless", "--script", "-", "--pictures"}, "--pictures needs a folder", "", ""},
        {{"--pictures", "/tmp/p"}, "--pictures needs --headless", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh set of options for each case, so no scene or folder carries over from the one
        // before.
        app::Options o;
        const auto problem = app::parseOptions(c.args, o);
        EXPECT_EQ(problem.value_or(""), c.problem ? c.problem : "") << c.args.size();
        // For a refused command line only the message is checked, not what was stored before the
        // problem was met.
        if (c.problem) continue;
        EXPECT_EQ(o.scene, c.scene);
        EXPECT_EQ(o.picturesDir.value_or("").string(), c.pictures);
    }
}

TEST(GameHost, AQueryShowsTheRotationEveryAnimatorFlagAndEveryBehavioursNumbers) {
    testsupport::TempDir dir;
    app::GameHost host(configFor(dir.path()));
    ASSERT_FALSE(host.start());
    platform::SceneObject* o = host.engine().activeScene()->create("Wheel");
    o->setRotation(30);
    o->add<Dial>();
    auto* animator = o->add<platform::Animator>();
    // One flag is given a starting value and the other is not; the query must list both, the
    // second as false.
    animator->addBool("Spinning", true);
    animator->addBool("Stopped");
    const auto q = app::queryObject(host, o);
    EXPECT_EQ(q["rotation"], 30.0);
    EXPECT_EQ(q["animator"], (nlohmann::json{{"Spinning", true}, {"Stopped", false}}));
    // Compared as a whole object, so an extra key such as "Dial.label" fails just as a missing one
    // does. The animator's flags appear twice in a query: by plain name under "animator" and with
    // the "Animator." prefix here.
    EXPECT_EQ(q["fields"], (nlohmann::json{{"Dial.turns", 3},
                                           {"Dial.angle", 12.5},
                                           {"Dial.locked", true},
                                           {"Animator.Spinning", true},
                                           {"Animator.Stopped", false}}));
}
