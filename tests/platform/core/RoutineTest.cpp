/*
 * Follows coroutines started on a behaviour and checks in which frame each kind of wait lets them
 * go on. Waiter writes a line to steps whenever a routine gets past a wait, often with the frame
 * number, and the tests drive the engine by hand and compare the list. The later tests check what
 * switching off the behaviour or its object does to routines, running or about to start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

class Waiter : public BehaviourOf<Waiter> {
   public:
    std::vector<std::string> steps;
    bool flag = false;
    RoutineHandle inner;

    Routine Frames() {
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("frame " + std::to_string(engine()->frameCount()));
        co_await endOfFrame();
        steps.push_back("end of frame " + std::to_string(engine()->frameCount()));
    }
    Routine Seconds(double s) {
        co_await waitSeconds(s);
        steps.push_back("seconds at frame " + std::to_string(engine()->frameCount()));
    }
    Routine Until() {
        co_await waitUntil([this] { return flag; });
        steps.push_back("until");
    }
    // The inner routine starts inside the outer one, and its handle is what the outer one waits
    // on.
    Routine Outer() {
        inner = startRoutine(Seconds(0.05));
        co_await inner;
        steps.push_back("outer after inner");
    }
};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    Waiter* w = nullptr;
    // No frame runs here, so the first engine.frame() of a test is frame 1.
    void SetUp() override {
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        w = scene->create("W")->add<Waiter>();
    }
};

}  // namespace

TEST_F(RoutineFixture, NextFrameAndEndOfFrameResumeAtTheirStep) {
    w->startRoutine(w->Frames());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    engine.frame();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "frame 1", "end of frame 1"}));
}

TEST_F(RoutineFixture, SecondsCountFixedStepTime) {
    w->startRoutine(w->Seconds(0.1));  // six steps of 1/60 s
    // Four frames more than the wait needs, which would show a routine that resumed twice.
    for (int i = 0; i < 10; ++i) engine.frame();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"seconds at frame 6"}));
}

TEST_F(RoutineFixture, UntilWaitsForTheConditionAndOtherRoutines) {
    w->startRoutine(w->Until());
    engine.frame();
    EXPECT_TRUE(w->steps.empty());
    w->flag = true;
    engine.frame();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"until"}));

    w->steps.clear();
    // Two frames have run by now. The inner wait of 0.05 s is three steps of 1/60 s, so it passes
    // in frames 3, 4 and 5.
    RoutineHandle outer = w->startRoutine(w->Outer());
    for (int i = 0; i < 2; ++i) engine.frame();
    EXPECT_TRUE(w->steps.empty());
    for (int i = 0; i < 2; ++i)
        engine.frame();  // started in frame 2: the inner one ends in 5, the outer sees it in 6
    EXPECT_EQ(w->steps, (std::vector<std::string>{"seconds at frame 5", "outer after inner"}));
    EXPECT_TRUE(outer.done());
}

TEST_F(RoutineFixture, InactiveObjectStopsItsRoutinesButADisabledBehaviourDoesNot) {
    RoutineHandle h = w->startRoutine(w->Until());
    w->setEnabled(false);
    w->flag = true;
    engine.frame();
    EXPECT_EQ(w->steps, (std::vector<std::string>{"until"}));

    w->steps.clear();
    w->flag = false;
    w->setEnabled(true);
    h = w->startRoutine(w->Until());
    w->object()->setActive(false);
    // The condition is still false here, so only the deactivation can have ended the routine.
    EXPECT_TRUE(h.done());
    w->object()->setActive(true);
    // A routine that had survived, or came back with the object, would now add "until".
    w->flag = true;
    engine.frame();
    EXPECT_TRUE(w->steps.empty());
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefused) {
    w->object()->setActive(false);
    RoutineHandle h = w->startRoutine(w->Frames());
    EXPECT_TRUE(h.done());
    // Not even the part before the first wait has run, or "begin" would be here.
    EXPECT_TRUE(w->steps.empty());
}
