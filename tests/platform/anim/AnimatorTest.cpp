/*
 * Checks that animators play clips chosen by boolean flags, advance them frame by frame, write
 * sampled values into scene objects and fire clip events on the way. A test builds clips in code,
 * binds them to a flag and a value with setClip, then starts one by changing the flag and running
 * engine frames. The expected numbers rest on a frame being 1/60 s, so 30 frames are 0.5 s. Event
 * callbacks append to a shared list of names, which lets the tests check order as well as count.
 * The last test uses two engines side by side to show that their animators stay apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiGroup.hpp"

using namespace platform;

namespace {

// The engine is handed a pointer to the animator system, and members are destroyed in reverse
// order, so the system dies before the engine. TearDown therefore has to unregister it while both
// still exist.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    AnimatorSystem animators;
    Scene* scene = nullptr;
    std::vector<std::string> fired;

    void SetUp() override {
        // The scene is registered first because loadNow(0) picks it by its index in the build
        // list. Its builder is empty, and the tests create their own objects.
        engine.scenes().addToBuild("anim", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        engine.addSystem(&animators);
    }
    void TearDown() override { engine.removeSystem(&animators); }

    // Advances the engine by n frames. The tests count on 1/60 s a frame: a clip going from 0 to
    // 60 in one second stands at 30 after 30 frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // Makes an event callback that records a name. The text is captured by value, since the
    // callback runs long after the argument is gone, while the list is reached through this.
    std::function<void(Animator&)> note(std::string what) {
        return [this, what](Animator&) { fired.push_back(what); };
    }
};

}  // namespace

TEST_F(AnimatorFixture, FlagsPlayTheirClipAndEventsFireOnceWhenCrossed) {
    auto open = std::make_shared<AnimationClip>();
    // The event sits at 0.51 s, between frame 30 (0.5 s) and frame 31 (about 0.517 s), so a single
    // extra frame decides whether it has fired.
    open->track("", AnimatedProperty::PositionX, {{0, 0}, {1, 60}}).event(0.51f, "opened", note("opened"));
    auto close = std::make_shared<AnimationClip>();
    // The closing clip starts at -5, away from where the opening one ends, and finishes at -10, so
    // the final position shows which clip wrote it.
    close->track("", AnimatedProperty::PositionX, {{0, -5}, {0.5f, -10}})
        .event(0.25f, "closing", note("closing"));
    SceneObject* panel = scene->create("Panel");
    auto* animator = panel->add<Animator>();
    animator->setClip("Open", true, open);
    animator->setClip("Open", false, close);

    frames(3);
    EXPECT_FALSE(animator->isPlaying());  // nothing plays before a flag changes
    animator->setBool("Open", true);
    frames(30);
    EXPECT_EQ(animator->currentClip(), open.get());
    EXPECT_NEAR(panel->localPosition().x, 30, 0.01f);
    EXPECT_TRUE(fired.empty());
    frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"opened"}));
    // 71 frames in total are about 1.18 s, past the 1 s clip. It has to stop, hold its last value
    // and leave its time at exactly 1, without firing the event again.
    frames(40);
    EXPECT_EQ(fired, (std::vector<std::string>{"opened"}));
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_FLOAT_EQ(animator->currentClipTime(), 1);
    EXPECT_FLOAT_EQ(panel->localPosition().x, 60);

    animator->setBool("Open", true);  // the same value: no restart
    frames(1);
    EXPECT_FALSE(animator->isPlaying());
    animator->setBool("Open", false);
    // 40 frames are about 0.67 s, enough to cross the event at 0.25 s and reach the end at 0.5 s.
    frames(40);
    EXPECT_EQ(animator->currentClip(), close.get());
    EXPECT_FLOAT_EQ(panel->localPosition().x, -10);
    EXPECT_EQ(fired, (std::vector<std::string>{"opened", "closing"}));
}

TEST_F(AnimatorFixture, LoopingClipsFireTheirEventsEveryRoundInTimeOrder) {
    auto spin = std::make_shared<AnimationClip>();
    spin->loop = true;
    spin->explicitLength = 0.1f;
    spin->event(0.05f, "b", note("b")).event(0, "a", note("a"));  // added out of order
    auto* animator = scene->create("Spinner")->add<Animator>();
    animator->setClip("Spin", true, spin);
    animator->setBool("Spin", true);
    frames(13);  // 0.217 s: two whole rounds and the start of a third
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    EXPECT_TRUE(animator->isPlaying());
    // 13 frames are about 0.2167 s. Two rounds of 0.1 s are taken off, which leaves about 0.0167 s
    // in the third round, just past the event at time 0.
    EXPECT_NEAR(animator->currentClipTime(), 13 / 60.f - 0.2f, 1e-4f);
}

TEST_F(AnimatorFixture, AnEventThatSwitchesTheClipDropsTheRestOfTheOldOne) {
    SceneObject* o = scene->create("Door");
    auto* animator = o->add<Animator>();
    auto first = std::make_shared<AnimationClip>();
    // Two events share the time 0.1 s. The first switches clips from inside its own callback, so
    // the second must be dropped although the same frame reached it, and the one at 0.5 s must
    // never come.
    first->track("", AnimatedProperty::PositionX, {{0, 100}})
        .event(0.1f, "switch",
               [this](Animator& a) {
                   fired.push_back("switch");
                   a.setBool("Second", true);
               })
        .event(0.1f, "after", note("after"))
        .event(0.5f, "late", note("late"));
    auto second = std::make_shared<AnimationClip>();
    // Both keys hold 7, so the final position does not depend on how far this clip has run, and it
    // cannot be confused with the 100 of the first clip.
    second->track("", AnimatedProperty::PositionX, {{0, 7}, {1, 7}}).event(0, "second", note("second"));
    animator->setClip("First", true, first);
    animator->setClip("Second", true, second);
    animator->setBool("First", true);
    frames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"switch", "second"}));
    EXPECT_EQ(animator->currentClip(), second.get());
    EXPECT_FLOAT_EQ(o->localPosition().x, 7);
}

TEST_F(AnimatorFixture, TracksDriveEachPropertyOnTheObjectOrAChildPath) {
    // Builds Root, Lid, Knob as a chain. Clip paths such as Lid/Knob are resolved from Root, which
    // carries the animator.
    SceneObject* root = scene->create("Root");
    SceneObject* knob = scene->create("Knob", scene->create("Lid", root));
    knob->add<UiGroup>()->setAlpha(0);
    auto* rect = knob->add<RectTransform>();
    // One animated property: the path it is found at, how far it travels from its start, and a
    // reader that returns the distance travelled so far.
    struct Case {
        AnimatedProperty property;
        const char* path;
        float end;
        std::function<float()> read;
    };
    const Case cases[] = {
        {AnimatedProperty::PositionY, "", 8, [&] { return root->localPosition().y; }},
        {AnimatedProperty::PositionZ, "Lid", -4, [&] { return root->child(0)->localPosition().z; }},
        {AnimatedProperty::Rotation, "Lid/Knob", 90, [&] { return knob->rotation(); }},
        {AnimatedProperty::ScaleX, "Lid/Knob", 3, [&] { return knob->localScale().x - 1; }},
        {AnimatedProperty::ScaleY, "Lid/Knob", 3, [&] { return knob->localScale().y - 1; }},
        {AnimatedProperty::GroupAlpha, "Lid/Knob", 1, [&] { return knob->get<UiGroup>()->alpha(); }},
        {AnimatedProperty::AnchoredX, "Lid/Knob", 200, [&] { return rect->anchoredPosition().x; }},
        {AnimatedProperty::AnchoredY, "Lid/Knob", -50, [&] { return rect->anchoredPosition().y; }},
    };
    auto clip = std::make_shared<AnimationClip>();
    for (const Case& c : cases) {
        // Scale starts at 1 and the other properties at 0. The scale readers subtract that 1
        // again, so one check fits the whole table: ScaleX runs from 1 to 4, reads 2.5 halfway and
        // is compared as 1.5.
        const float start =
            c.property == AnimatedProperty::ScaleX || c.property == AnimatedProperty::ScaleY ? 1 : 0;
        clip->track(c.path, c.property, {{0, start}, {1, start + c.end}});
    }
    clip->track("Lid/Missing", AnimatedProperty::PositionX, {{0, 1}});  // no such child: skipped
    auto* animator = root->add<Animator>();
    animator->setClip("Go", true, clip);
    animator->setBool("Go", true);
    frames(30);
    // After 30 frames the one-second clip is halfway, so half the travel is expected. The
    // tolerance scales with the travel, and a failure prints the property's number.
    for (const Case& c : cases) EXPECT_NEAR(c.read(), c.end / 2, std::abs(c.end) * 1e-4f) << int(c.property);
}

TEST_F(AnimatorFixture, AnUnknownFlagIsReportedAndChangesNothing) {
    auto* animator = scene->create("Panel")->add<Animator>();
    animator->addBool("Open");
    // The sink goes in after the real flag is added, so it sees only what the misspelled name
    // causes.
    ScopedMemorySink log;
    animator->setBool("Opne", true);
    EXPECT_TRUE(log->contains("no flag 'Opne'", LogLevel::Error));
    EXPECT_FALSE(animator->getBool("Opne"));
    EXPECT_FALSE(animator->getBool("Open"));
}

// Two engines in one process: a frame of one moves only its own animators, and a playing animator of
// one keeps only that engine awake.
TEST(AnimatorEngines, EachEngineAdvancesOnlyItsOwnAnimators) {
    // An engine with its own animator system and one panel that is already sliding from 0 to 60.
    // The destructor unregisters the system because the member order destroys it before the
    // engine.
    struct World {
        Engine engine;
        AnimatorSystem animators;
        SceneObject* panel = nullptr;
        World() {
            engine.scenes().addToBuild("anim", [](Scene&) {});
            Scene* scene = engine.scenes().loadNow(0);
            engine.addSystem(&animators);
            auto slide = std::make_shared<AnimationClip>();
            slide->track("", AnimatedProperty::PositionX, {{0, 0}, {1, 60}});
            panel = scene->create("Panel");
            auto* animator = panel->add<Animator>();
            animator->setClip("Open", true, slide);
            animator->setBool("Open", true);
        }
        ~World() { engine.removeSystem(&animators); }
    };
    World a, b;
    for (int i = 0; i < 30; ++i) a.engine.frame();
    EXPECT_NEAR(a.panel->localPosition().x, 30, 0.5f);
    // Compared exactly: b has not run a frame yet, so nothing may have moved its panel.
    EXPECT_EQ(b.panel->localPosition().x, 0);
    EXPECT_EQ(Animator::enabledAnimators(a.engine).size(), 1u);
    EXPECT_EQ(Animator::enabledAnimators(b.engine).size(), 1u);
    EXPECT_EQ(Animator::enabledAnimators(a.engine).front(), a.panel->get<Animator>());
    // 90 frames are 1.5 s, so b's clip ends at 60 while a, which gets no frames here, stays near
    // 30.
    for (int i = 0; i < 90; ++i) b.engine.frame();
    EXPECT_NEAR(a.panel->localPosition().x, 30, 0.5f);
    EXPECT_NEAR(b.panel->localPosition().x, 60, 0.01f);
    b.engine.frame();  // the clip has ended: b has nothing left to animate
    EXPECT_EQ(b.animators.nextWakeIn(), std::numeric_limits<double>::infinity());
    // Still stopped halfway through its clip, a needs a frame at once and answers 0, although b
    // has gone idle.
    EXPECT_EQ(a.animators.nextWakeIn(), 0);
}
