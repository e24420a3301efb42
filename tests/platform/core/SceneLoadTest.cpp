#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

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
    When when = When::DuringUpdate;
    bool armed = false;
    SceneObject* screen = nullptr;
    std::shared_ptr<SceneLoad> load;
    std::uint64_t* requestFrame = nullptr;  // outlives the scene this button goes with

    void update() override {
        if (!armed) return;
        armed = false;
        if (when == When::DuringUpdate) request();
        if (when == When::AtEndOfFrame) startRoutine(RequestAtEndOfFrame());
    }
    void request() {
        *requestFrame = engine()->frameCount();
        screen->setActive(true);
        load = engine()->scenes().loadSceneAsync("Next");
    }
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
        ScreenProbe* probing = nullptr;
        local.scenes().addToBuild("First", [](Scene&) {});
        local.scenes().addSteppedToBuild("Next", [&](Scene&) {
            auto step = [&] {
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
        std::uint64_t requestFrame = 0;
        requester->requestFrame = &requestFrame;
        ScreenProbe probe(local, screen);
        probing = &probe;
        local.addSystem(&probe);
        local.frame();
        local.frame();
        if (c.when == When::BetweenFrames)
            requester->request();
        else
            requester->armed = true;
        for (int i = 0; i < 8; ++i) local.frame();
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

TEST(SceneLoad, ProgressClimbsWithTheStepsAndHoldsUntilActivationIsAllowed) {
    struct Case {
        int steps;
        std::vector<float> progress;  // after each frame, activation held back
    };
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
            SceneObject* o = first->create("Kept");
            o->add<Life>();
            engine.scenes().dontDestroyOnLoad(o);
            g_life.clear();
            return o;
        }
    };
    struct Case {
        const char* name;
        std::function<SceneObject*(World&)> act;  // returns the kept object, or null for the manager
        bool keptAlive;
        std::vector<std::string> life;
    };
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
        auto finish = [&w](const std::shared_ptr<SceneLoad>& load) {
            for (int i = 0; load && i < 20 && !load->isDone; ++i) w.engine.frame();
            w.engine.frame();
            return !load || load->isDone;
        };
        ASSERT_TRUE(finish(w.load)) << c.name;
        if (!kept) kept = w.manager;
        ASSERT_NE(kept, nullptr) << c.name;
        // A second switch: what is kept stays kept.
        ASSERT_TRUE(finish(scenes.loadSceneAsync("First"))) << c.name;

        const auto& roots = w.engine.persistentScene().roots();
        EXPECT_EQ(std::find(roots.begin(), roots.end(), kept) != roots.end(), c.keptAlive) << c.name;
        if (c.keptAlive) {
            EXPECT_EQ(w.engine.find(kept->name()), kept) << c.name;
            EXPECT_TRUE(kept->activeInHierarchy()) << c.name;
        }
        EXPECT_EQ(g_life, c.life) << c.name;
    }
}
