// The edit tools on a bare registry with a few items: what delete, flip, the magnet and the two
// reordering tools do to the stage list, the layer orders, the mirroring and the girl.
#include <gtest/gtest.h>

#include "editing/BTNBringtoTOP.hpp"
#include "editing/BTN_Delete.hpp"
#include "editing/BTN_FlipImage.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"
#include "stage/NoSortScript.hpp"

using namespace platform;

namespace {

using Stage = std::vector<std::pair<std::string, int>>;

// Each test gets a fresh fixture, so the engine, the scene and the registry never carry over
// between tests. Within one test they are shared by all its cases, which is why the loops below
// refill the registry's lists on every round.
struct EditTools : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* holder = nullptr;
    game::ActiveItems* registry = nullptr;

    // The registered builder does nothing, so scene 0 loads without stage objects and the tools
    // see only what a test creates. The scene must be loaded before the holder is made, and the
    // holder before any item or tool, because those keep a pointer to it.
    void SetUp() override {
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        holder = scene->create("ScriptHolder");
        registry = holder->add<game::ActiveItems>();
    }
    // A sprite with no drag behaviour. The layer matters: the reordering and magnet tests rely on
    // "Default" being the layer the tools act on.
    SceneObject* item(const std::string& name, const std::string& layer = "Default") {
        SceneObject* o = scene->create(name);
        o->add<SpriteRenderer>()->setSortingLayer(layer);
        return o;
    }
    // Gives the item a home but does not move it there, so a test that checks the way home has to
    // place the item elsewhere first.
    SceneObject* garment(const std::string& name, Vec3 home = {}) {
        SceneObject* o = item(name);
        auto* drag = o->add<game::DragandDrop>();
        drag->ScriptHolder = holder;
        drag->resetPosition = home;
        return o;
    }
    // The same set-up as a garment but with the other drag behaviour, so the tests can check that
    // a tool handles both kinds.
    SceneObject* older(const std::string& name, Vec3 home = {}) {
        SceneObject* o = item(name);
        auto* move = o->add<game::MoveSystem>();
        move->ScriptHolder = holder;
        move->resetPosition = home;
        return o;
    }
    // Every call makes a new tool object. Keep the returned pointer when a test presses twice,
    // since a tool may hold state between presses, as BTNBringtoTOP does in DefaultLayerItems.
    template <class Tool>
    Tool* tool() {
        auto* t = scene->create("Tool")->add<Tool>();
        t->ScriptHolder = holder;
        return t;
    }
    // Pairs each name with its sorting order in list order, index 0 being the front item. Every
    // listed object needs a SpriteRenderer, because its order is read without a null check.
    Stage stage() const {
        Stage out;
        for (SceneObject* o : registry->PlayerSelectedActiveItem)
            out.emplace_back(o->name(), o->get<SpriteRenderer>()->sortingOrder());
        return out;
    }
    static int order(SceneObject* o) { return o->get<SpriteRenderer>()->sortingOrder(); }
};

}  // namespace

TEST_F(EditTools, DeleteTakesOffTheFrontItemByItsDragBehaviour) {
    struct Case {
        const char* name;
        int kind;  // 0 a garment, 1 an older item, 2 an item with neither
        bool deleted;
    };
    for (const Case& c : {Case{"a garment", 0, true}, Case{"an older item", 1, true},
                          Case{"an item nothing drags", 2, false}}) {
        SCOPED_TRACE(c.name);
        SceneObject* front = c.kind == 0   ? garment("Front", {1, 2, 0})
                             : c.kind == 1 ? older("Front", {1, 2, 0})
                                           : item("Front");
        // The position and the mask are moved off their resting values first, so that the resets
        // checked below can be seen to happen.
        front->setLocalPosition(Vec3{4, 4, 0});
        front->get<SpriteRenderer>()->setMaskInteraction(MaskInteraction::VisibleOutsideMask);
        SceneObject* other = garment("Other");
        registry->PlayerSelectedActiveItem = {front, other};
        registry->InactiveItemsList.clear();
        tool<game::BTN_Delete>()->DeleteLatest();
        // With neither drag behaviour on the front item, the press changes nothing: the item stays
        // on and both entries stay listed.
        if (!c.deleted) {
            EXPECT_TRUE(front->activeSelf());
            EXPECT_EQ(registry->PlayerSelectedActiveItem.size(), 2u);
            continue;
        }
        EXPECT_FALSE(front->activeSelf());
        EXPECT_EQ(registry->PlayerSelectedActiveItem, (game::ObjectList{other}));
        EXPECT_EQ(front->localPosition(), (Vec3{1, 2, 0})) << "home again";
        EXPECT_EQ(front->get<SpriteRenderer>()->maskInteraction(), MaskInteraction::None);
        EXPECT_TRUE(other->activeSelf()) << "only the front item goes";
    }
    registry->PlayerSelectedActiveItem.clear();
    tool<game::BTN_Delete>()->DeleteLatest();  // nothing worn: nothing to do
    EXPECT_TRUE(registry->PlayerSelectedActiveItem.empty());
}

TEST_F(EditTools, DeletingThePoseItemGivesBothArmsBackAndTheDefaultPose) {
    SceneObject* left = item("ArmLeft", "Arms");
    SceneObject* right = item("ArmRight", "Arms");
    left->setActive(false);
    right->setActive(false);
    registry->ArmLeft = left;
    registry->ArmRight = right;
    // The arms are switched off once, before the loop, and their return is checked only in the
    // round that deletes the pose item.
    for (bool deletePoseItem : {false, true}) {
        SCOPED_TRACE(deletePoseItem ? "the pose item" : "another item");
        SceneObject* bouquet = garment("Bouquet");
        SceneObject* shirt = garment("Shirt");
        // Membership in CustomNoHands is what makes the bouquet the pose item. Deleting the shirt
        // keeps pose 3, while deleting the bouquet empties this list and sets the pose to 0.
        registry->CustomNoHands = {bouquet};
        registry->CustomPoseButNoHandsLeft = true;
        registry->SelectedPose = 3;
        registry->PlayerSelectedActiveItem =
            deletePoseItem ? game::ObjectList{bouquet, shirt} : game::ObjectList{shirt, bouquet};
        tool<game::BTN_Delete>()->DeleteLatest();
        EXPECT_EQ(registry->SelectedPose, deletePoseItem ? 0 : 3);
        if (deletePoseItem) {
            EXPECT_TRUE(registry->CustomNoHands.empty());
            EXPECT_TRUE(left->activeSelf() && right->activeSelf());
        }
    }
}

TEST_F(EditTools, AFlipKeepsTheFlippedFlagInStepWithTheMirroring) {
    struct Case {
        const char* name;
        bool older;
        float scaleBefore;
        bool flaggedBefore;
        float scaleAfter;
        bool flaggedAfter;
    };
    // The new sign comes from the flag and not from the old scale: -1 with the flag unset stays -1
    // and the flag becomes true. The size is kept, so -2 with the flag set becomes 2.
    const Case cases[] = {
        {"a garment", false, 1, false, -1, true},
        {"a flipped garment", false, -1, true, 1, false},
        {"a garment mirrored without its flag is set, not negated", false, -1, false, -1, true},
        {"an older item", true, 1, false, -1, true},
        {"a flipped older item", true, -2, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = c.older ? older("Item") : garment("Item");
        o->setLocalScale(Vec3{c.scaleBefore, 1, 1});
        // The two drag behaviours are separate types with their own flag, so a pointer to the
        // right one lets both kinds share the checks below.
        bool* flag = c.older ? &o->get<game::MoveSystem>()->ThisisFlipped
                             : &o->get<game::DragandDrop>()->ThisisFlipped;
        if (c.older)
            o->get<game::MoveSystem>()->ThisIsFlippable = true;
        else
            o->get<game::DragandDrop>()->ThisIsFlippable = true;
        *flag = c.flaggedBefore;
        registry->PlayerSelectedActiveItem = {o};
        registry->FlippableItems = {o};
        tool<game::BTN_FlipImage>()->FlipImage();
        EXPECT_EQ(o->localScale().x, c.scaleAfter);
        EXPECT_EQ(*flag, c.flaggedAfter);
    }
}

TEST_F(EditTools, TwoFlipsLeaveAnItemAsItWasAndAnItemNotFlippableStays) {
    SceneObject* o = older("Bag");
    o->get<game::MoveSystem>()->ThisIsFlippable = true;
    registry->PlayerSelectedActiveItem = {o};
    registry->FlippableItems = {o};
    auto* flip = tool<game::BTN_FlipImage>();
    flip->FlipImage();
    flip->FlipImage();
    EXPECT_EQ(o->localScale().x, 1);
    EXPECT_FALSE(o->get<game::MoveSystem>()->ThisisFlipped);

    SceneObject* fixed = garment("Shirt");
    // The item's own switch is on, so its absence from FlippableItems is the only thing that holds
    // the flip back.
    fixed->get<game::DragandDrop>()->ThisIsFlippable = true;
    registry->PlayerSelectedActiveItem = {fixed, o};
    flip->FlipImage();
    EXPECT_EQ(fixed->localScale().x, 1) << "not in the flippable list";
    EXPECT_FALSE(fixed->get<game::DragandDrop>()->ThisisFlipped);
}

// Taking off a mirrored item must undo the scale, the flag and the FlippableItems entry together,
// or the item would come back mirrored or with a flag that disagrees with its scale.
TEST_F(EditTools, DeletingAFlippedOlderItemTurnsItBack) {
    SceneObject* o = older("Bag");
    o->setLocalScale(Vec3{-1, 1, 1});
    o->get<game::MoveSystem>()->ThisisFlipped = true;
    registry->PlayerSelectedActiveItem = {o};
    registry->FlippableItems = {o};
    tool<game::BTN_Delete>()->DeleteLatest();
    EXPECT_EQ(o->localScale().x, 1);
    EXPECT_FALSE(o->get<game::MoveSystem>()->ThisisFlipped);
    EXPECT_TRUE(registry->FlippableItems.empty());
    EXPECT_EQ(order(o), 0);
}

TEST_F(EditTools, TheMagnetRecordsWhenAnyItemMoved) {
    struct Case {
        const char* name;
        bool firstAway, lastAway;
        bool recorded;
    };
    // Moving only the first or only the last item shows that one moved item is enough, wherever it
    // stands in the list, and that a later unmoved item does not cancel it.
    for (const Case& c :
         {Case{"only the first moved", true, false, true}, Case{"only the last moved", false, true, true},
          Case{"none moved", false, false, false}}) {
        SCOPED_TRACE(c.name);
        SceneObject* first = garment("First", {0, 1, 0});
        SceneObject* last = older("Last", {0, 2, 0});
        first->setLocalPosition(c.firstAway ? Vec3{3, 3, 0} : Vec3{0, 1, 0});
        last->setLocalPosition(c.lastAway ? Vec3{3, 3, 0} : Vec3{0, 2, 0});
        registry->PlayerSelectedActiveItem = {first, last};
        // Recording shows as this flag going from true to false, so it has to start true; the
        // check below negates it for that reason.
        registry->ThereHasBeenMovement = true;
        tool<game::BTN_FlipImage>()->SnapToGrid();
        EXPECT_EQ(first->localPosition(), (Vec3{0, 1, 0}));
        EXPECT_EQ(last->localPosition(), (Vec3{0, 2, 0}));
        EXPECT_EQ(!registry->ThereHasBeenMovement, c.recorded);
    }
}

TEST_F(EditTools, TheMagnetLeavesItemsOfOtherLayers) {
    SceneObject* hat = garment("Hat", {0, 0, 0});
    hat->get<SpriteRenderer>()->setSortingLayer("Face");
    // Away from its home at the origin, so a snap would be visible.
    hat->setLocalPosition(Vec3{2, 2, 0});
    registry->PlayerSelectedActiveItem = {hat};
    tool<game::BTN_FlipImage>()->SnapToGrid();
    EXPECT_EQ(hat->localPosition(), (Vec3{2, 2, 0}));
}

// Each press moves the first Default-layer item to the end, then numbers down from the item count,
// with 0 for the last. X, Y, Z becomes Y 3, Z 2, X 0, and the next press gives Z 3, X 2, Y 0. Top
// is on another layer and is not counted.
TEST_F(EditTools, ChangeLayerCyclesTheDefaultLayerItems) {
    SceneObject *x = item("X"), *y = item("Y"), *z = item("Z"), *top = item("Top", "Tops");
    registry->PlayerSelectedActiveItem = {x, top, y, z};
    auto* layers = tool<game::BTNBringtoTOP>();
    layers->SortToTop();
    EXPECT_EQ((std::vector<int>{order(y), order(z), order(x)}), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(layers->DefaultLayerItems, (game::ObjectList{y, z, x}));
    // The stage list has not changed since the first press, so the second step of the cycle
    // depends on the order the tool kept in DefaultLayerItems.
    layers->SortToTop();
    EXPECT_EQ((std::vector<int>{order(z), order(x), order(y)}), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(registry->PlayerSelectedActiveItem, (game::ObjectList{x, top, y, z})) << "the stage list stays";

    y->setActive(false);
    // The kept order is Z, X, Y. Y drops out and Z goes to the end, leaving X, Z.
    layers->SortToTop();
    EXPECT_EQ(layers->DefaultLayerItems, (game::ObjectList{x, z})) << "a switched-off item leaves the cycle";
    EXPECT_EQ(order(y), 0);

    // A new tool has no kept order and builds its list from the stage. A lone item is also the
    // last one, so its order falls from 5 to 0.
    auto* single = tool<game::BTNBringtoTOP>();
    registry->PlayerSelectedActiveItem = {top, x};
    x->get<SpriteRenderer>()->setSortingOrder(5);
    single->SortToTop();
    EXPECT_EQ(order(x), 0);
    EXPECT_EQ(single->DefaultLayerItems, (game::ObjectList{x}));
}

TEST_F(EditTools, SendBackPutsTheFrontItemBehindAndKeepsHairAndFace) {
    struct Case {
        const char* name;
        std::vector<const char*> before;
        Stage after;
    };
    // Only sortable items are counted: with A, Hair, B, Eyes, C the count is 3, so B gets 3, C 2
    // and the sent-back A 0. When hair is in front nothing is moved, and the rest number down from
    // their count of 2, so the last gets 1 and not 0.
    const Case cases[] = {
        {"three garments", {"A", "B", "C"}, {{"B", 3}, {"C", 2}, {"A", 0}}},
        {"one garment", {"A"}, {{"A", 0}}},
        {"hair and eyes stay in place with their orders",
         {"A", "Hair", "B", "Eyes", "C"},
         {{"Hair", 7}, {"B", 3}, {"Eyes", 7}, {"C", 2}, {"A", 0}}},
        {"a hair piece at the front stays", {"Hair", "A", "B"}, {{"Hair", 7}, {"A", 2}, {"B", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry->PlayerSelectedActiveItem.clear();
        // The test never fills this list itself, so entries from an earlier case have to be
        // cleared here.
        registry->PlayerSelectedActiveItemNoSortingOrder.clear();
        for (const char* name : c.before) {
            SceneObject* o = item(name);
            if (std::string(name) == "Hair" || std::string(name) == "Eyes") {
                o->add<game::NoSortScript>();
                // 7 lies above every order the tool hands out in these cases, so a renumbered hair
                // or eyes piece would show.
                o->get<SpriteRenderer>()->setSortingOrder(7);
            }
            registry->PlayerSelectedActiveItem.push_back(o);
        }
        auto* back = tool<game::BTNBringtoTOP>();
        back->BringBackwards();
        EXPECT_EQ(stage(), c.after);
        back->BringBackwards();
        for (SceneObject* o : registry->PlayerSelectedActiveItemNoSortingOrder)
            EXPECT_EQ(std::count(registry->PlayerSelectedActiveItemNoSortingOrder.begin(),
                                 registry->PlayerSelectedActiveItemNoSortingOrder.end(), o),
                      1)
                << "listed once, however often sent back";
    }
}

TEST_F(EditTools, SendBackDropsSwitchedOffEntries) {
    SceneObject *a = item("A"), *b = item("B"), *c = item("C"), *d = older("D", {1, 1, 0});
    b->setActive(false);
    d->setActive(false);
    d->setLocalPosition(Vec3{5, 5, 0});
    // The two switched-off entries go before the numbering: C gets 2, not 4, and A goes behind
    // with 0.
    registry->PlayerSelectedActiveItem = {a, b, d, c};
    tool<game::BTNBringtoTOP>()->BringBackwards();
    EXPECT_EQ(stage(), (Stage{{"C", 2}, {"A", 0}}));
    EXPECT_EQ(order(b), 0);
    EXPECT_EQ(d->localPosition(), (Vec3{1, 1, 0})) << "an older item goes home";
}
