// Listeners whose behaviour or target is gone are never called, even after their memory is freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {
namespace {

// Listens to an event that lives elsewhere (in the persistent scene) with a lambda that uses `this`.
class Listener : public BehaviourOf<Listener> {
   public:
    std::vector<std::string>* heard = nullptr;
    void listenTo(Event<>& event) {
        event.addListener(*this, [this] { heard->push_back(object()->name()); });
    }
};

class Source : public BehaviourOf<Source> {
   public:
    Event<> changed;
};

struct EventFixture : ::testing::Test {
    Engine engine;
    Source* source = nullptr;
    std::vector<std::string> heard;
    void SetUp() override {
        engine.scenes().addToBuild("first", [](Scene&) {});
        engine.scenes().addToBuild("second", [](Scene&) {});
        engine.scenes().loadNow(0);
        source = engine.persistentScene().create("Source")->add<Source>();
    }
    Listener* listener(Scene& scene, const std::string& name) {
        auto* l = scene.create(name)->add<Listener>();
        l->heard = &heard;
        l->listenTo(source->changed);
        return l;
    }
};

TEST_F(EventFixture, ListenersOfAGoneBehaviourAreSkipped) {
    struct Case {
        const char* name;
        std::function<void(EventFixture&, Listener*)> removeIt;
    };
    const std::vector<Case> cases{
        {"its object is destroyed",
         [](EventFixture&, Listener* l) { l->object()->scene()->destroy(l->object()); }},
        {"its parent is destroyed",
         [](EventFixture&, Listener* l) {
             SceneObject* parent = l->object()->scene()->create("Parent");
             l->object()->setParent(parent);
             parent->scene()->destroy(parent);
         }},
        // The scene's memory is freed here: a call would use a freed behaviour (ASan says so).
        {"its scene is unloaded",
         [](EventFixture& f, Listener*) {
             f.engine.scenes().loadScene("second");
             f.engine.frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        listener(engine.persistentScene(), "Stays");
        Listener* goes = listener(*engine.activeScene(), "Goes");
        source->changed.invoke();
        EXPECT_EQ(heard, (std::vector<std::string>{"Stays", "Goes"}));
        heard.clear();
        c.removeIt(*this, goes);
        source->changed.invoke();
        EXPECT_EQ(heard, std::vector<std::string>{"Stays"});
        source->changed.removeAllListeners();
    }
}

TEST_F(EventFixture, ATargetInAnUnloadedSceneIsSkipped) {
    SceneObject* target = engine.activeScene()->create("Target");
    int calls = 0;
    source->changed.addListener(target, [&calls](SceneObject*) { ++calls; });
    source->changed.invoke();
    engine.scenes().loadScene("second");
    engine.frame();  // the target's memory is gone now
    source->changed.invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
