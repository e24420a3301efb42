/*
 * Runs small engines through scene switches and checks, frame by frame, when a stepped build does
 * its work, what progress it reports and when the new scene becomes active. Builders registered
 * with the scene manager hand back steps; frame() takes them one after another, while loadNow()
 * runs the whole build at once. Later tests put a step on a worker thread and use promises,
 * atomics and a setting that makes frames wait, so that results do not hang on timing. Lifecycle
 * callbacks go to the global g_life, which has to be cleared before a case is judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

// Global because the behaviours that write to it die with their scenes, while the test reads it
// afterwards.
std::vector<std::string> g_life;

// Records the lifecycle callbacks that say whether an object lives, as "<object>.<callback>".
class Life : public BehaviourOf<Life> {
   public:
    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void onDisable() override { log("onDisable"); }
    void onDestroy() override { log("onDestroy"); }

   private:
    void log(const char* what) { g_life.push_back(object()->name() + "." + what); }
};

enum class When { DuringUpdate, BetweenFrames, AtEndOfFrame };

// Shows the loading screen and asks for the next scene in one go, as a "play" button would.
class Requester : public BehaviourOf<Requester> {
   public:
    // Selects how update() makes the request; for BetweenFrames it does nothing, as the test calls
    // request() itself.
    When when = When::DuringUpdate;
    bool armed = false;
    SceneObject* screen = nullptr;
    std::shared_ptr<SceneLoad> load;
    std::uint64_t* requestFrame = nullptr;  // outlives the scene this button goes with

    void update() override {
        if (!armed) return;
        // Disarmed before the request goes out, so that later updates of the same button do not
        // start a second load.
        armed = false;
        if (when == When::DuringUpdate) request();
        if (when == When::AtEndOfFrame) startRoutine(RequestAtEndOfFrame());
    }
    // The frame count is noted first and the screen raised before the load is asked for, so the
    // test can measure the first build step against this very frame.
    void request() {
        *requestFrame = engine()->frameCount();
        screen->setActive(true);
        load = engine()->scenes().loadSceneAsync("Next");
    }
    // Resumes after the render pass, so the screen raised here has missed this frame's drawing and
    // the build has to leave room for a later one.
    Routine RequestAtEndOfFrame() {
        co_await endOfFrame();
        request();
    }
};

// Notes the first frame whose render pass had the loading screen up.
class ScreenProbe : public EngineSystem {
   public:
    ScreenProbe(Engine& engine, SceneObject* screen) : engine_(engine), screen_(screen) {}
    void render() override {
        // Keeps the first frame alone; zero stands for "not shown yet", which the builder's steps
        // also test for.
        if (!firstShown && screen_->activeInHierarchy()) firstShown = engine_.frameCount();
    }
    std::uint64_t firstShown = 0;

   private:
    Engine& engine_;
    SceneObject* screen_;
};

}  // namespace

TEST(SceneLoad, TheLoadingScreenIsDrawnAndShownBeforeTheBuildStarts) {
    struct Case {
        const char* name;
        When when;
    };
    const Case cases[] = {{"asked during update", When::DuringUpdate},
                          {"asked between frames", When::BetweenFrames},
                          {"asked after the render pass", When::AtEndOfFrame}};
    for (const Case& c : cases) {
        g_life.clear();
        Engine local;
        std::vector<std::uint64_t> stepFrames;
        bool drawnBeforeWork = false;
        // The builder is registered before the probe exists, so its steps reach the probe through
        // this pointer, filled in further down.
        ScreenProbe* probing = nullptr;
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            auto step = [&] {
                // Sampled at the first step alone: by the later steps the screen could have been
                // drawn even if the build had started too early.
                if (stepFrames.empty()) drawnBeforeWork = probing && probing->firstShown != 0;
                stepFrames.push_back(local.frameCount());
            };
            return std::vector<SceneManager::Step>{step, step, step};
        });
        Scene* scene = local.scenes().loadNow(0);
        SceneObject* screen = local.persistentScene().create("Loading");
        screen->setActive(false);
        auto* requester = scene->create("PlayButton")->add<Requester>();
        requester->screen = screen;
        requester->when = c.when;
        // Kept outside the button because the button goes with the "First" scene, and the number
        // is compared after the switch.
        std::uint64_t requestFrame = 0;
        requester->requestFrame = &requestFrame;
        ScreenProbe probe(local, screen);
        probing = &probe;
        local.addSystem(&probe);
        // Two frames with the screen down let the button settle and move the frame count on before
        // anything is requested.
        local.frame();
        local.frame();
        if (c.when == When::BetweenFrames)
            requester->request();
        else
            requester->armed = true;
        // Three steps need three frames from the one after the request; the rest is slack for the
        // switch.
        for (int i = 0; i < 8; ++i) local.frame();
        // The probe is declared after the engine and so is destroyed before it; it has to be taken
        // out while both still exist.
        local.removeSystem(&probe);

        ASSERT_NE(probe.firstShown, 0u) << c.name;
        ASSERT_EQ(stepFrames.size(), 3u) << c.name;
        EXPECT_TRUE(drawnBeforeWork) << c.name;
        EXPECT_EQ(stepFrames[0], requestFrame + 1) << c.name << ": the frame after the request";
        EXPECT_EQ(stepFrames,
                  (std::vector<std::uint64_t>{stepFrames[0], stepFrames[0] + 1, stepFrames[0] + 2}))
            << c.name << ": one step a frame";
        EXPECT_EQ(local.activeScene()->name(), "Next") << c.name;
    }
}

// The steps share the first 0.9 of the bar evenly and the switch itself brings the rest: with four
// steps each adds 0.9 / 4 = 0.225.
TEST(SceneLoad, ProgressClimbsWithTheStepsAndHoldsUntilActivationIsAllowed) {
    struct Case {
        int steps;
        std::vector<float> progress;  // after each frame, activation held back
    };
    // A build without steps counts as finished work at 0.9. The repeated last value is a frame
    // with nothing left to build, which must neither move the bar nor switch the scene.
    const Case cases[] = {
        {0, {0.9f, 0.9f}},
        {1, {0.9f, 0.9f}},
        {4, {0.225f, 0.45f, 0.675f, 0.9f, 0.9f}},
    };
    for (const Case& c : cases) {
        Engine local;
        int built = 0;
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene& scene) {
            std::vector<SceneManager::Step> steps;
            // The index is copied into each step because the steps run after this loop and the
            // builder have ended; the counter and the scene are held by reference and must still
            // be there then.
            for (int i = 0; i < c.steps; ++i)
                steps.push_back([&built, &scene, i] {
                    scene.create("Part" + std::to_string(i));
                    ++built;
                });
            return steps;
        });
        local.scenes().loadNow(0);
        auto load = local.scenes().loadSceneAsync("Next");
        ASSERT_TRUE(load);
        // Set before the first frame, since a build may switch in the same frame as its last step:
        // with one step that would be the first frame.
        load->allowSceneActivation = false;
        EXPECT_EQ(load->progress, 0);
        EXPECT_EQ(built, 0) << "nothing is built before the next frame";
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            local.frame();
            seen.push_back(load->progress);
            EXPECT_FALSE(load->isDone) << c.steps << " steps, frame " << i;
            EXPECT_EQ(local.activeScene()->name(), "First") << c.steps << " steps, frame " << i;
        }
        ASSERT_EQ(seen.size(), c.progress.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.progress[i], 1e-5) << c.steps << " steps, frame " << i;
        EXPECT_EQ(built, c.steps);

        load->allowSceneActivation = true;
        local.frame();
        EXPECT_TRUE(load->isDone);
        EXPECT_FLOAT_EQ(load->progress, 1);
        ASSERT_EQ(local.activeScene()->name(), "Next");
        // Every step made one root object, so the count shows that each part arrived once and that
        // nothing came over from "First".
        EXPECT_EQ(local.activeScene()->roots().size(), static_cast<std::size_t>(c.steps));
    }
}

TEST(SceneLoad, KeptObjectsLiveAndDieAsAnyOther) {
    struct World {
        Engine engine;
        Scene* first = nullptr;
        SceneObject* manager = nullptr;
        std::shared_ptr<SceneLoad> load;
        // A kept object made in the first scene, its own callbacks so far forgotten.
        SceneObject* kept() {
            // The log is cleared after the object is kept, so its awake and onEnable are left out
            // and the expected lists start with what happens next.
            SceneObject* o = first->create("Kept");
            o->add<Life>();
            engine.scenes().dontDestroyOnLoad(o);
            g_life.clear();
            return o;
        }
    };
    struct Case {
        const char* name;
        // Runs before any frame has passed. The first scene may be gone when it returns, so
        // nothing uses World::first after it.
        std::function<SceneObject*(World&)> act;  // returns the kept object, or null for the manager
        bool keptAlive;
        std::vector<std::string> life;
    };
    // The lists cover everything up to the end of the second switch. The empty one means that
    // moving a kept object out of its scene must not disable, re-enable or wake it again.
    const Case cases[] = {
        {"destroyed in the frame it was kept",
         [](World& w) {
             SceneObject* o = w.kept();
             w.first->destroy(o);
             w.load = w.engine.scenes().loadSceneAsync("Next");
             return o;
         },
         false,
         {"Kept.onDisable", "Kept.onDestroy"}},
        {"kept, then the scene switched at once",
         [](World& w) {
             SceneObject* o = w.kept();
             // No frame runs between keeping the object and this switch, so the keeping must
             // already count when the old scene goes.
             w.engine.scenes().loadNow(w.engine.scenes().buildIndexOf("Next"));
             return o;
         },
         true,
         {}},
        {"kept by the builder of the next scene",
         [](World& w) {
             g_life.clear();
             w.load = w.engine.scenes().loadSceneAsync("Builds a manager");
             return static_cast<SceneObject*>(nullptr);
         },
         true,
         {"Manager.awake", "Manager.onEnable"}},
    };
    for (const Case& c : cases) {
        World w;
        SceneManager& scenes = w.engine.scenes();
        scenes.addToBuild("First", [](Scene&) {});
        scenes.addToBuild("Next", [](Scene& s) { s.create("NextRoot"); });
        scenes.addToBuild("Builds a manager", [&w](Scene& s) {
            w.manager = s.create("Manager");
            w.manager->add<Life>();
            w.engine.scenes().dontDestroyOnLoad(w.manager);
        });
        w.first = scenes.loadNow(0);
        SceneObject* kept = c.act(w);
        // Runs frames until the load is done, at most 20 so that a stuck load fails instead of
        // hanging, then one more. A null load, left by the case that switched at once, counts as
        // finished.
        auto finish = [&w](const std::shared_ptr<SceneLoad>& load) {
            for (int i = 0; load && i < 20 && !load->isDone; ++i) w.engine.frame();
            w.engine.frame();
            return !load || load->isDone;
        };
        ASSERT_TRUE(finish(w.load)) << c.name;
        // The manager exists only once its builder has run, so it can be picked up no earlier than
        // here.
        if (!kept) kept = w.manager;
        ASSERT_NE(kept, nullptr) << c.name;
        // A second switch: what is kept stays kept.
        ASSERT_TRUE(finish(scenes.loadSceneAsync("First"))) << c.name;

        const auto& roots = w.engine.persistentScene().roots();
        EXPECT_EQ(std::find(roots.begin(), roots.end(), kept) != roots.end(), c.keptAlive) << c.name;
        // In the destroyed case the pointer may be stale: it is compared with the roots above but
        // must not be followed.
        if (c.keptAlive) {
            EXPECT_EQ(w.engine.find(kept->name()), kept) << c.name;
            EXPECT_TRUE(kept->activeInHierarchy()) << c.name;
        }
        EXPECT_EQ(g_life, c.life) << c.name;
    }
}

// A step that returns a float is called again each frame until it answers 1 or more. Its share
// counts as a part of one step: with one of three steps done and the second at 0.5, the bar stands
// at 0.9 * 1.5 / 3 = 0.45.
TEST(SceneLoad, AStepTakenOverSeveralFramesMovesTheBarAsFarAsItSaysAndNeverBack) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> shares;  // each step's answers, frame by frame; none: a plain step
        std::vector<float> progress;             // after each frame, activation held back
    };
    // In the second case the answer 0.4 would put the bar at 0.36, but it stays at 0.54. In the
    // third, -1 counts as 0 and 7 as 1, which also ends the step.
    const Case cases[] = {
        {"one step in three shares", {{0.25f, 0.5f, 1}}, {0.225f, 0.45f, 0.9f, 0.9f}},
        {"a share that falls back holds the bar", {{0.2f, 0.6f, 0.4f, 1}}, {0.18f, 0.54f, 0.54f, 0.9f}},
        {"shares beyond either end count as the end", {{-1, 0.5f, 7}}, {0, 0.45f, 0.9f}},
        {"a long step between plain ones", {{}, {0.5f, 1}, {}}, {0.3f, 0.45f, 0.6f, 0.9f, 0.9f}},
    };
    for (const Case& c : cases) {
        Engine local;
        // One counter per step, which serves both as the index of the next answer and as the
        // number of calls checked at the end.
        std::vector<std::size_t> calls(c.shares.size());
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            std::vector<SceneManager::Step> steps;
            for (std::size_t s = 0; s < c.shares.size(); ++s) {
                // The two lambdas differ in return type: the plain one returns nothing and is done
                // after one call, the other reports its share. Calling the latter again after its
                // last answer would read past the end of its list.
                if (c.shares[s].empty())
                    steps.push_back([&calls, s] { ++calls[s]; });
                else
                    steps.push_back([&calls, &c, s] { return c.shares[s][calls[s]++]; });
            }
            return steps;
        });
        local.scenes().loadNow(0);
        auto load = local.scenes().loadSceneAsync("Next");
        load->allowSceneActivation = false;
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.progress.size(); ++i) {
            local.frame();
            seen.push_back(load->progress);
        }
        ASSERT_EQ(seen.size(), c.progress.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.progress[i], 1e-5) << c.name << ", frame " << i;
        for (std::size_t s = 0; s < c.shares.size(); ++s)
            EXPECT_EQ(calls[s], std::max<std::size_t>(c.shares[s].size(), 1))
                << c.name << ": step " << s << " runs until it is done, and no more";
        EXPECT_EQ(local.activeScene()->name(), "First") << c.name;
        load->allowSceneActivation = true;
        local.frame();
        EXPECT_EQ(local.activeScene()->name(), "Next") << c.name;
    }
}

// A step's work on another thread, held at a point of the test's choosing.
struct HeldWork {
    // The work signals halfway and then blocks until the test sets release. The order of
    // declaration matters, as released is built from release's future.
    std::promise<void> halfway, release;
    std::shared_future<void> released{release.get_future().share()};
    // Written on the worker and read on the test's thread, hence atomic.
    std::atomic<bool> returned{false};

    // The step captures this object, so it must outlive the work. It serves for one run: setting
    // halfway a second time would throw.
    SceneManager::Step step(SceneManager& scenes) {
        return scenes.inBackground([this](std::stop_token, std::atomic<float>& progress) {
            // Stored before the signal, so whoever wakes on halfway already finds the progress at
            // 0.5.
            progress = 0.5f;
            halfway.set_value();
            released.wait();
            returned = true;
        });
    }
};

TEST(SceneLoad, FramesGoOnWhileABackgroundStepWorksAndTheBuildWaitsForIt) {
    Engine local;
    // Without this the frame that starts the work would wait for it, and the work waits for a
    // release that comes later in this same test.
    local.scenes().setFramesWaitForBackgroundWork(false);
    HeldWork work;
    bool finalPart = false;
    local.scenes().addToBuild("First", [](Scene&) {});
    local.scenes().addSteppedToBuild("Next", [&](Scene& scene) {
        return std::vector<SceneManager::Step>{[&scene] { scene.create("Before"); },
                                               work.step(local.scenes()), [&] { finalPart = true; }};
    });
    local.scenes().loadNow(0);
    auto load = local.scenes().loadSceneAsync("Next");
    local.frame();  // the first step
    local.frame();  // the work starts
    // Makes sure the half share has been reported before the frames below read it; the thread may
    // start at any moment.
    work.halfway.get_future().wait();
    for (int i = 0; i < 5; ++i) {
        local.frame();
        // One finished step and half of the second out of three: 0.45, unchanged however many
        // frames pass.
        EXPECT_NEAR(load->progress, 0.9f * 1.5f / 3, 1e-5)
            << "frame " << i << ": the work's half of its step";
        EXPECT_FALSE(finalPart) << "frame " << i << ": the next step waits for the work";
        EXPECT_EQ(local.activeScene()->name(), "First") << "frame " << i;
    }
    EXPECT_TRUE(local.scenes().hasPendingWork()) << "the frames must keep coming";
    work.release.set_value();
    // From here the frame waits for the work to return, so the rest is known frame by frame.
    local.scenes().setFramesWaitForBackgroundWork(true);
    local.frame();
    EXPECT_TRUE(work.returned);
    // Two of three steps are done, 0.9 * 2 / 3. The end of the work takes up this frame, so the
    // final part has to wait for the next one.
    EXPECT_NEAR(load->progress, 0.6f, 1e-5);
    EXPECT_FALSE(finalPart);
    local.frame();
    EXPECT_TRUE(finalPart);
    // Activation was not held back, so the last step and the switch fall in the same frame.
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(local.activeScene()->name(), "Next");
    EXPECT_NE(local.activeScene()->find("Before"), nullptr);
}

// The worker and the test's thread append to the same vector without a lock, which works because
// each step waits for the one before it.
TEST(SceneLoad, BackgroundWorkAsTheFramesWaitForItOrAllAtOnce) {
    struct Case {
        const char* name;
        bool loadNow;  // else asynchronously, the frames waiting for the work
    };
    for (const Case c : {Case{"built at once", true}, Case{"one step a frame", false}}) {
        Engine local;
        std::vector<std::string> order;
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            return std::vector<SceneManager::Step>{
                [&] { order.push_back("plain"); },
                local.scenes().inBackground([&](std::stop_token, std::atomic<float>&) {
                    // If a frame did not wait, the four quick frames below would be over before
                    // this ends and "work" would be missing from the list.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // longer than a frame's work
                    order.push_back("work");
                }),
                [&] { order.push_back("after"); }};
        });
        local.scenes().loadNow(0);
        if (c.loadNow) {
            // Index 1 is "Next", the second scene added.
            local.scenes().loadNow(1);
        } else {
            local.scenes().loadSceneAsync("Next");
            for (int i = 0; i < 4; ++i) local.frame();
        }
        EXPECT_EQ(order, (std::vector<std::string>{"plain", "work", "after"})) << c.name;
        EXPECT_EQ(local.activeScene()->name(), "Next") << c.name;
    }
}

// The exception crosses from the worker to the caller of frame(). Frames wait for background work
// here, so it has to surface in the very first one.
TEST(SceneLoad, WhatBackgroundWorkThrowsComesOutOfTheFrameThatEndsItsStep) {
    Engine local;
    local.scenes().addToBuild("First", [](Scene&) {});
    local.scenes().addSteppedToBuild("Next", [&](Scene&) {
        return std::vector<SceneManager::Step>{local.scenes().inBackground(
            [](std::stop_token, std::atomic<float>&) { throw std::runtime_error("art folder gone"); })};
    });
    local.scenes().loadNow(0);
    local.scenes().loadSceneAsync("Next");
    try {
        local.frame();
        // Reached only when nothing was thrown; without it a swallowed error would pass unnoticed.
        ADD_FAILURE() << "the frame returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "art folder gone");
    }
    // A failed build must leave the old scene in charge.
    EXPECT_EQ(local.activeScene()->name(), "First");
}

TEST(SceneLoad, ABuildDroppedHalfwayStopsItsBackgroundWork) {
    // Both live outside the block because the worker still uses them while the engine shuts down.
    std::atomic<bool> stopped{false};
    std::promise<void> started;
    {
        Engine local;
        // The work ends only when asked to stop, so a frame that waited for it would never return.
        local.scenes().setFramesWaitForBackgroundWork(false);
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            return std::vector<SceneManager::Step>{
                local.scenes().inBackground([&](std::stop_token stop, std::atomic<float>&) {
                    started.set_value();
                    while (!stop.stop_requested()) std::this_thread::yield();
                    stopped = true;
                })};
        });
        local.scenes().loadNow(0);
        local.scenes().loadSceneAsync("Next");
        local.frame();
        // The engine must end while the work is really running; otherwise it could be dropped
        // unstarted and never set the flag.
        started.get_future().wait();
        local.frame();
    }
    EXPECT_TRUE(stopped) << "the engine's end asked the work to stop and waited for it";
}

// With every pool thread busy elsewhere, a build dropped before its background work began leaves
// the work undone, and the engine's end does not wait for a thread to get to it.
TEST(SceneLoad, ABuildDroppedBeforeItsBackgroundWorkBeganNeverRunsIt) {
    std::atomic<bool> ran{false};
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<std::size_t> holding{0};
    // Optional, so that it can be made from the engine's pool inside the block and be dropped
    // before that pool goes.
    std::optional<WorkPool::Group> others;
    {
        Engine local;
        local.scenes().setFramesWaitForBackgroundWork(false);
        others.emplace(local.workPool());
        // One blocking task per pool thread, so that none is left to pick up the build's work.
        for (std::size_t i = 0; i < local.workPool().size(); ++i)
            others->submit([&] {
                ++holding;
                opened.wait();
            });
        while (holding < local.workPool().size()) std::this_thread::yield();
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            return std::vector<SceneManager::Step>{
                local.scenes().inBackground([&](std::stop_token, std::atomic<float>&) { ran = true; })};
        });
        local.scenes().loadNow(0);
        local.scenes().loadSceneAsync("Next");
        local.frame();  // the work is queued behind the held threads
        // Dropped while the work is still queued, and the threads are let go only afterwards; the
        // other way round, a freed thread could start the work first.
        local.scenes().unloadAll();
        open.set_value();
        others.reset();
    }
    // Read after the engine and its pool have ended, when no thread is left that could still run
    // the work.
    EXPECT_FALSE(ran);
}
