/*
 * Checks what nextWakeIn() answers after a frame: zero when another frame is needed at once, a
 * number of seconds when something is due later, infinity when nothing is going on. Each case
 * takes a fresh World, arranges one cause, runs a frame and reads the answer. The second test
 * feeds that answer back as the length of the next frame and expects the timed wait to be over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

class Sleeper : public BehaviourOf<Sleeper> {
   public:
    // Infinity asks for no update at all, so a case that leaves this alone measures only its own
    // cause.
    double dueIn = std::numeric_limits<double>::infinity();
    bool moveEveryFrame = false;
    double updateDueIn() const override { return dueIn; }
    void update() override {
        if (moveEveryFrame) engine()->markVisualChange();
    }
    Routine Seconds(double s) { co_await waitSeconds(s); }
    Routine Frames() {
        for (;;) co_await nextFrame();
    }
    Routine Until() {
        co_await waitUntil([] { return false; });
    }
};

// An engine with one behaviour and the animation system, two frames in, with nothing going on.
struct World {
    Engine engine;
    AnimatorSystem animators;
    Scene* scene = nullptr;
    Sleeper* s = nullptr;
    // The two frames use up the changes made by loading and creating; without them a case could
    // wake for the setup.
    World() {
        engine.addSystem(&animators);
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        s = scene->create("S")->add<Sleeper>();
        engine.frame();
        engine.frame();
    }
    // animators is declared after engine and so is destroyed first; it has to leave the engine
    // while both still exist.
    ~World() { engine.removeSystem(&animators); }
};

}  // namespace

TEST(EngineWake, TheEngineSleepsOnlyUntilSomethingMayMove) {
    struct Case {
        const char* what;
        std::function<void(World&)> arrange;
        double wake;  // seconds; infinity: sleep until input
        // Runs between the frame and the reading, for a change that the frame itself must not have
        // seen.
        std::function<void(World&)> afterFrame = [](World&) {};
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"nothing happens", [](World&) {}, never},
        {"a routine waits half a second", [](World& f) { f.s->startRoutine(f.s->Seconds(0.5)); }, 0.5},
        {"a routine waits for every frame", [](World& f) { f.s->startRoutine(f.s->Frames()); }, 0},
        {"a routine waits for a condition", [](World& f) { f.s->startRoutine(f.s->Until()); }, 0},
        {"a behaviour's update() asks for frames", [](World& f) { f.s->dueIn = 0; }, 0},
        {"a behaviour's update() is due in a while", [](World& f) { f.s->dueIn = 2; }, 2},
        {"a disabled behaviour asks for frames",
         [](World& f) {
             f.s->dueIn = 0;
             f.s->setEnabled(false);
         },
         never},
        {"an update() changes the picture every frame", [](World& f) { f.s->moveEveryFrame = true; }, 0},
        {"the picture changed since the last frame", [](World&) {}, 0,
         [](World& f) { f.engine.markVisualChange(); }},
        {"an animation plays",
         [](World& f) {
             auto* a = f.scene->create("A")->add<Animator>();
             auto clip = std::make_shared<AnimationClip>();
             // Looping keeps the clip playing however many frames have passed.
             clip->loop = true;
             clip->explicitLength = 1;
             a->play(clip);
         },
         0},
        {"a scene switch is pending", [](World& f) { f.engine.scenes().loadScene(0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        c.arrange(w);
        w.engine.frame();
        c.afterFrame(w);
        const double wake = w.engine.nextWakeIn();
        // Infinity minus infinity is not a number, so EXPECT_NEAR cannot compare two infinities.
        // The 0.02 leaves room for the step of 1/60 s, about 0.017, that the frame has already
        // taken off a wait.
        if (std::isinf(c.wake))
            EXPECT_TRUE(std::isinf(wake)) << wake;
        else
            EXPECT_NEAR(wake, c.wake, 0.02);
    }
}

TEST(EngineWake, ATimedWaitEndsOnTimeAcrossOneLongStep) {
    World w;
    w.s->startRoutine(w.s->Seconds(1.0));
    w.engine.frame();
    const double wake = w.engine.nextWakeIn();
    ASSERT_GT(wake, 0.9);
    w.engine.frame(wake);  // the window slept that long
    EXPECT_EQ(w.engine.routines().runningCount(), 0u);
    EXPECT_TRUE(std::isinf(w.engine.nextWakeIn()));
}
