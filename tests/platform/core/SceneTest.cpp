/*
 * Checks how scene objects live and die: when their behaviours are called, how the tree is walked
 * and rearranged, how subtrees are copied, and what survives a scene switch. Tests act on objects
 * and then compare a shared log of callbacks, or the state of the tree, with exact expected
 * values. Some callbacks arrive inside the call that causes them and others only during
 * engine.frame(), so where a frame is run is part of what is being tested. Clearing the log after
 * the set-up leaves just the calls of the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

using namespace platform;

namespace {

// One log for all objects, so the order between objects shows as well as the order within one. It
// outlives each test, which is why the fixture empties it.
std::vector<std::string> g_calls;

// Records every lifecycle callback as "<object>.<callback>".
class Recorder : public BehaviourOf<Recorder> {
   public:
    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void onDisable() override { log("onDisable"); }
    void onDestroy() override { log("onDestroy"); }
    void onQuit() override { log("onQuit"); }

   private:
    void log(const char* what) { g_calls.push_back(object()->name() + "." + what); }
};

// Holds references for the copy tests.
class Linker : public BehaviourOf<Linker> {
   public:
    SceneObject* target = nullptr;
    std::vector<SceneObject*> list;
    int number = 0;
    void references(RefVisitor& v) override {
        v.ref("target", target);
        v.refs("list", list);
        v.value("number", number);
    }
};

struct SceneFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        g_calls.clear();
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
    }
};

}  // namespace

TEST_F(SceneFixture, LifecycleRunsInOrderAcrossFrames) {
    SceneObject* a = scene->create("A");
    a->add<Recorder>();
    // Both calls are in the log before any frame has run: add delivers them itself, while start
    // waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    engine.frame();
    engine.frame();
    a->setActive(false);
    engine.quit();
    // The object is already disabled, so destroying it adds no second onDisable, only onDestroy.
    // Being inactive at quit, it gets no onQuit either.
    scene->destroy(a);
    engine.frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.awake", "A.onEnable", "A.start", "A.update", "A.update",
                                                 "A.onDisable", "A.onDestroy"}));
}

TEST_F(SceneFixture, ColdSceneDeliversNothingUntilActivated) {
    Scene cold("cold");
    SceneObject* root = cold.create("Root");
    root->add<Recorder>();
    cold.create("Child", root)->add<Recorder>();
    SceneObject* off = cold.create("Off", root);
    off->add<Recorder>();
    off->setActive(false);
    EXPECT_TRUE(g_calls.empty());
    // Activation goes parent first, and each object gets awake and onEnable together before the
    // next one gets either. Off is inactive by its own flag and is passed over.
    cold.activate();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"Root.awake", "Root.onEnable", "Child.awake", "Child.onEnable"}));
    g_calls.clear();
    off->setActive(true);  // awake waits for the first activation
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Off.awake", "Off.onEnable"}));
}

TEST_F(SceneFixture, ActivationCascadesThroughChildrenInTreeOrder) {
    SceneObject* root = scene->create("Root");
    SceneObject* child = scene->create("Child", root);
    SceneObject* grandchild = scene->create("Grandchild", child);
    SceneObject* hidden = scene->create("Hidden", root);
    // Switched off before it gets its Recorder, so Hidden has not been awakened yet and takes no
    // part in the two cascades below.
    hidden->setActive(false);
    for (SceneObject* o : {root, child, grandchild, hidden}) o->add<Recorder>();
    g_calls.clear();

    root->setActive(false);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"Root.onDisable", "Child.onDisable", "Grandchild.onDisable"}));
    // activeSelf is the object's own flag, and activeInHierarchy also needs every ancestor active.
    // Turning off Root leaves Grandchild's flag alone, which is how turning Root on again restores
    // the earlier state.
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());

    g_calls.clear();
    root->setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Root.onEnable", "Child.onEnable", "Grandchild.onEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());

    g_calls.clear();
    hidden->setParent(grandchild);  // re-parenting under an active parent enables it
    // The new parent is active but Hidden's own flag is still false, so the move brings no call.
    // Its first awake comes with the setActive below.
    EXPECT_EQ(g_calls, (std::vector<std::string>{}));
    hidden->setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hidden.awake", "Hidden.onEnable"}));
}

namespace {
// Deactivates its sibling from its own onDisable: walks must survive tree changes.
class Meddler : public BehaviourOf<Meddler> {
   public:
    SceneObject* other = nullptr;
    void onDisable() override {
        g_calls.push_back("meddle");
        if (other) other->setParent(nullptr);
    }
};
}  // namespace

TEST_F(SceneFixture, CallbacksMayChangeTheTreeBeingWalked) {
    SceneObject* root = scene->create("Root");
    SceneObject* first = scene->create("First", root);
    SceneObject* second = scene->create("Second", root);
    second->add<Recorder>();
    // First was created before Second, so the walk reaches the Meddler first. The other way round,
    // Second would already have logged onDisable before it was moved.
    first->add<Meddler>()->other = second;
    g_calls.clear();
    root->setActive(false);
    // Second left the tree before its turn came and stays enabled as a root of its own.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"meddle"}));
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(SceneFixture, DestroyLeavesTheTreeAtOnceAndCallsOnDestroyAtFrameEnd) {
    SceneObject* root = scene->create("Root");
    SceneObject* item = scene->create("Item", root);
    item->add<Recorder>();
    g_calls.clear();
    scene->destroy(item);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(scene->find("Item"), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Item.onDisable"}));
    engine.frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Item.onDisable", "Item.onDestroy"}));
    EXPECT_EQ(item->name(), "Item");  // memory stays until the scene unloads
}

TEST_F(SceneFixture, CopyRemapsInnerReferencesAndLeavesTheTemplateAlone) {
    SceneObject* outside = scene->create("Outside");
    SceneObject* templ = scene->create("Hat");
    SceneObject* brim = scene->create("Brim", templ);
    templ->setLocalPosition(Vec3{1, 2, 0});
    auto* link = templ->add<Linker>();
    link->target = brim;
    // One pointer into the subtree, one out of it and one to the template itself. In the copy they
    // must become the new brim, the same outside object and the copy.
    link->list = {brim, outside, templ};
    link->number = 7;
    // Hat points down at Brim and Brim points back up at Hat, so whichever is copied first refers
    // to an object whose copy does not exist yet.
    brim->add<Linker>()->target = templ;

    SceneObject* copy = scene->instantiate(templ);
    ASSERT_NE(copy, templ);
    EXPECT_EQ(copy->name(), "Hat(Clone)");
    ASSERT_EQ(copy->childCount(), 1u);
    SceneObject* copyBrim = copy->child(0);
    EXPECT_EQ(copyBrim->name(), "Brim");
    auto* copied = copy->get<Linker>();
    EXPECT_EQ(copied->target, copyBrim);
    EXPECT_EQ(copied->list, (std::vector<SceneObject*>{copyBrim, outside, copy}));
    EXPECT_EQ(copied->number, 7);
    EXPECT_EQ(copyBrim->get<Linker>()->target, copy);
    EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(link->target, brim);
    EXPECT_EQ(link->list, (std::vector<SceneObject*>{brim, outside, templ}));
    EXPECT_EQ(templ->childCount(), 1u);

    // The position passed in replaces the template's own {1, 2, 0} and is read back as a world
    // position under the new parent.
    SceneObject* placed = scene->instantiate(templ, Vec3{-3, 4, 0}, outside);
    EXPECT_EQ(placed->parent(), outside);
    EXPECT_EQ(placed->position(), (Vec3{-3, 4, 0}));
}

TEST_F(SceneFixture, CopyOfAnActiveTemplateAwakesItsBehaviours) {
    SceneObject* templ = scene->create("Bow");
    templ->add<Recorder>();
    g_calls.clear();
    scene->instantiate(templ);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Bow(Clone).awake", "Bow(Clone).onEnable"}));
}

TEST_F(SceneFixture, LookupsByNamePathTagAndSiblingIndex) {
    SceneObject* root = scene->create("Root");
    SceneObject* a = scene->create("A", root);
    SceneObject* b = scene->create("B", root);
    SceneObject* c = scene->create("C", root);
    SceneObject* hiddenTwin = scene->create("Twin", a);
    SceneObject* shownTwin = scene->create("Twin", b);
    // The hidden twin comes first in tree order, so find has to skip it as inactive, while
    // findIncludingInactive returns it. A full path to it finds nothing for the same reason.
    hiddenTwin->setActive(false);
    shownTwin->setTag("Player");

    EXPECT_EQ(scene->find("Twin"), shownTwin);
    EXPECT_EQ(scene->findIncludingInactive("Twin"), hiddenTwin);
    EXPECT_EQ(scene->find("Root/B/Twin"), shownTwin);
    EXPECT_EQ(scene->find("Root/A/Twin"), nullptr);
    EXPECT_EQ(scene->findWithTag("Player"), shownTwin);
    EXPECT_EQ(shownTwin->path(), "Root/B/Twin");

    // Children go from A, B, C to C, A, B here, then to C, B, A when A is sent to the end, which
    // leaves B at index 1.
    c->setSiblingIndex(0);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*>{c, a, b}));
    a->setAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<SceneObject*>{c, b, a}));
    EXPECT_EQ(b->siblingIndex(), 1);
    std::vector<SceneObject*> all;
    root->listDepthFirst(all);
    EXPECT_EQ(all, (std::vector<SceneObject*>{root, c, b, shownTwin, a, hiddenTwin}));
}

TEST_F(SceneFixture, WorldTransformFollowsParentsAndReparentKeepsWorld) {
    SceneObject* parent = scene->create("Parent");
    parent->setLocalPosition(Vec3{2, 1, 0});
    parent->setLocalScale(Vec3{2, 2, 1});
    SceneObject* child = scene->create("Child", parent);
    child->setLocalPosition(Vec3{1, 1, 0});
    // Parent position plus scaled local position: 2 + 2 * 1 = 4 and 1 + 2 * 1 = 3.
    EXPECT_EQ(child->position(), (Vec3{4, 3, 0}));
    EXPECT_EQ(child->lossyScale(), (Vec3{2, 2, 1}));

    child->setParent(nullptr);  // keeps its world place
    EXPECT_EQ(child->position(), (Vec3{4, 3, 0}));
    EXPECT_EQ(child->localScale(), (Vec3{2, 2, 1}));

    // With false the local values stay and the world place changes: local {4, 3, 0} under the
    // parent gives 2 + 2 * 4 = 10 and 1 + 2 * 3 = 7.
    child->setParent(parent, false);
    EXPECT_EQ(child->position(), (Vec3{10, 7, 0}));
}

TEST_F(SceneFixture, SceneSwitchUnloadsTheOldSceneButKeepsPersistentObjects) {
    engine.scenes().addToBuild("second", [](Scene& s) { s.create("SecondRoot")->add<Recorder>(); });
    SceneObject* kept = scene->create("Kept");
    kept->add<Recorder>();
    scene->create("Dropped")->add<Recorder>();
    engine.scenes().dontDestroyOnLoad(kept);
    g_calls.clear();

    auto load = engine.scenes().loadSceneAsync("second");
    // Holds the load at 0.9 with the old scene still active, even after two frames. Once allowed,
    // a single frame completes the switch.
    load->allowSceneActivation = false;
    engine.frame();
    engine.frame();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.scenes().activeIndex(), 0);

    load->allowSceneActivation = true;
    engine.frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    EXPECT_NE(engine.find("SecondRoot"), nullptr);
    EXPECT_EQ(engine.find("Kept"), kept);
    EXPECT_EQ(engine.find("Dropped"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "Dropped.onDestroy"), g_calls.end());
    EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "Kept.onDisable"), g_calls.end());
    EXPECT_FALSE(engine.scenes().loadScene("nowhere"));
}

// A parent in another scene takes the whole subtree: the objects then live as long as that scene,
// so unloading the old scene frees nothing the new parent points at (ASan checks the walk below).
TEST_F(SceneFixture, AParentInAnotherSceneTakesTheWholeSubtree) {
    engine.scenes().addToBuild("next", [](Scene&) {});
    SceneObject* holder = engine.persistentScene().create("Holder");
    SceneObject* child = scene->create("Child");
    scene->create("Grandchild", child)->add<Recorder>();
    // Child and Grandchild are both counted here, so a drop of two shows that the descendant moved
    // with its parent.
    const std::size_t before = scene->objectCount();
    child->setParent(holder);
    EXPECT_EQ(child->scene(), &engine.persistentScene());
    EXPECT_EQ(child->child(0)->scene(), &engine.persistentScene());
    EXPECT_EQ(scene->objectCount(), before - 2);
    engine.scenes().loadScene("next");
    engine.frame();
    ASSERT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(holder->findChild("Child/Grandchild")->name(), "Grandchild");
    EXPECT_TRUE(holder->findChild("Child/Grandchild")->activeInHierarchy());
    EXPECT_EQ(engine.find("Holder/Child/Grandchild"), holder->findChild("Child/Grandchild"));
}

TEST(SceneAcrossEngines, AParentInAnotherEngineIsRefusedNamingBothScenes) {
    Engine first, second;
    first.scenes().addToBuild("Dressing", [](Scene&) {});
    second.scenes().addToBuild("Shop", [](Scene&) {});
    Scene* dressing = first.scenes().loadNow(0);
    Scene* shop = second.scenes().loadNow(0);
    SceneObject* home = dressing->create("Home");
    // Hat starts under a parent so that a refused move can be told from a plain detach: it must
    // still be under Home.
    SceneObject* hat = dressing->create("Hat", home);
    SceneObject* shelf = shop->create("Shelf");
    // Must be in place before setParent, since the refusal shows up as a logged error and an
    // unchanged tree.
    ScopedMemorySink log;
    hat->setParent(shelf);
    EXPECT_EQ(hat->parent(), home);
    EXPECT_EQ(hat->scene(), dressing);
    EXPECT_EQ(shelf->childCount(), 0u);
    EXPECT_TRUE(log->contains("'Hat' in scene 'Dressing' cannot be put under 'Shelf' in scene 'Shop'",
                              LogLevel::Error));
}
