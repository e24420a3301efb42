// The three older item buttons on a bare registry: what a press shows and hides, how it restacks
// the stage list, the copies and their limit, and the garments and templates they cannot use.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTNAccessories.hpp"
#include "stage/BTNItem.hpp"
#include "stage/BTN_InstantiateACC.hpp"
#include "stage/DragandDrop.hpp"
#include "stage/MoveSystem.hpp"

using namespace platform;

namespace {

// Presses the older buttons by calling their click methods directly, then checks the registry they
// share. Tests start from an engine with one bare scene, make inactive pieces, attach one to a
// button and press it. The outcome is read from PlayerSelectedActiveItem, which holds the newest
// item at the head, and from the pieces' active flags, sorting orders and drag components. SetUp
// has to run first, because both builders hand out its holder.
struct OlderButtons : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* holder = nullptr;
    game::ActiveItems* registry = nullptr;
    ScopedMemorySink log;

    void SetUp() override {
        engine.scenes().addToBuild("test", [](Scene&) {});
        scene = engine.scenes().loadNow(0);
        holder = scene->create("ScriptHolder");
        registry = holder->add<game::ActiveItems>();
    }
    // Switched off last, so a piece counts as not worn until a button or the test turns it on. The
    // forearm masks and the flippable flag are read from MoveSystem, so tests that check those
    // need the default.
    SceneObject* piece(const std::string& name, SceneObject* parent, bool older = true) {
        SceneObject* o = scene->create(name, parent);
        o->add<SpriteRenderer>();
        if (older)
            o->add<game::MoveSystem>()->ScriptHolder = holder;
        else
            o->add<game::DragandDrop>()->ScriptHolder = holder;
        o->setActive(false);
        return o;
    }
    template <class Button>
    Button* button(SceneObject* item) {
        auto* b = scene->create("Button")->add<Button>();
        b->ScriptHolder = holder;
        b->attachedClothingItem = item;
        return b;
    }
    // Names come head first. Entries are dereferenced unchecked, so the list may hold no nulls,
    // and two copies with one name look the same here.
    std::vector<std::string> stage() const {
        std::vector<std::string> out;
        for (SceneObject* o : registry->PlayerSelectedActiveItem) out.push_back(o->name());
        return out;
    }
    static int order(SceneObject* o) { return o->get<SpriteRenderer>()->sortingOrder(); }
};

}  // namespace

TEST_F(OlderButtons, AnItemButtonShowsItsItemAloneInItsHolderAndAtTheHead) {
    SceneObject* details = scene->create("FaceDetails");
    SceneObject* freckles = piece("Freckles", details);
    SceneObject* mark = piece("BeautyMark", details);
    SceneObject* shirt = piece("Shirt", nullptr, false);
    shirt->setActive(true);
    registry->PlayerSelectedActiveItem = {shirt};
    auto* pressFreckles = button<game::BTNItem>(freckles);
    auto* pressMark = button<game::BTNItem>(mark);
    struct Press {
        game::BTNItem* button;
        std::vector<std::string> stage;
    };
    // The presses cover a first item, a swap within the holder, a repeat and a swap back. The list
    // stays two long throughout: the repeat leaves one BeautyMark, not two.
    for (const Press& p :
         {Press{pressFreckles, {"Freckles", "Shirt"}}, Press{pressMark, {"BeautyMark", "Shirt"}},
          Press{pressMark, {"BeautyMark", "Shirt"}}, Press{pressFreckles, {"Freckles", "Shirt"}}}) {
        p.button->ClickedOnItem();
        EXPECT_EQ(stage(), p.stage) << "the other detail comes off, a worn one stays on";
        EXPECT_EQ(freckles->activeSelf(), p.stage.front() == "Freckles");
        EXPECT_EQ(mark->activeSelf(), p.stage.front() == "BeautyMark");
        EXPECT_EQ(order(registry->PlayerSelectedActiveItem.front()), 2);
        EXPECT_EQ(order(shirt), 0) << "one below the count, as the item came to the head";
    }
}

TEST_F(OlderButtons, PressingTwiceListsTheLegsItemAndTheFlippableAccessoryTwice) {
    SceneObject* tail = piece("Tail", scene->create("Legs"));
    auto* legs = button<game::BTNItem>(tail);
    legs->HideBaseLegs = true;
    legs->ClickedOnItem();
    legs->ClickedOnItem();
    // Each press appends without looking for an earlier entry, so code that takes the item off has
    // to reckon with both.
    EXPECT_EQ(registry->CustomLegs, (game::ObjectList{tail, tail}));
    EXPECT_TRUE(registry->BaseLegsHidden);

    SceneObject* tiara = piece("Tiara", nullptr);
    auto* accessory = button<game::BTNAccessories>(tiara);
    accessory->Flippable = true;
    accessory->ClickedOnItem();
    accessory->ClickedOnItem();
    EXPECT_EQ(std::count(registry->FlippableItems.begin(), registry->FlippableItems.end(), tiara), 2);
    EXPECT_TRUE(tiara->get<game::MoveSystem>()->ThisIsFlippable);
    EXPECT_EQ(stage().front(), "Tiara");
    EXPECT_TRUE(tail->activeSelf()) << "an accessory hides nothing";
}

TEST_F(OlderButtons, ACopyButtonMakesCopiesNamedApartUpToItsLimitAndNeverGivesOneBack) {
    SceneObject* stickers = scene->create("Stickers");
    stickers->setLocalPosition(Vec3{2, 3, 0});
    SceneObject* templ = piece("Star", nullptr, false);
    templ->setLocalPosition(Vec3{-1, -1, 0});
    auto* copies = button<game::BTN_InstantiateACC>(templ);
    copies->parent = stickers;
    copies->MaxTimesToInstantiate = 2;
    copies->Flippable = true;
    copies->TurnItemOn();
    copies->TurnItemOn();
    ASSERT_EQ(stage(), (std::vector<std::string>{"Star(Clone)ACNumber2", "Star(Clone)ACNumber1"}))
        << "each copy keeps a name of its own in a record";
    SceneObject *later = registry->PlayerSelectedActiveItem[0],
                *first = registry->PlayerSelectedActiveItem[1];
    EXPECT_NE(later, first);
    EXPECT_EQ(later->position(), (Vec3{2, 3, 0})) << "at the holder's origin";
    EXPECT_EQ(first->position(), (Vec3{2, 3, 0}));
    EXPECT_EQ(order(later), 2);
    EXPECT_EQ(order(first), 1);
    EXPECT_EQ(registry->FlippableItems, (game::ObjectList{first, later}));
    later->setActive(false);
    copies->TurnItemOn();
    EXPECT_EQ(copies->InstantiateCount, 2);
    EXPECT_EQ(stickers->childCount(), 2u) << "no third copy, even with one taken off";
}

TEST_F(OlderButtons, APressPurgesEveryInactiveEntry) {
    SceneObject *a = piece("A", nullptr), *b = piece("B", nullptr), *c = piece("C", nullptr);
    a->setActive(true);
    // The two inactive entries are neighbours. A loop that erased b by index and then stepped on
    // would skip c, leaving Tiara, C, A.
    registry->PlayerSelectedActiveItem = {b, c, a};
    SceneObject* tiara = piece("Tiara", nullptr);
    button<game::BTNAccessories>(tiara)->ClickedOnItem();
    EXPECT_EQ(stage(), (std::vector<std::string>{"Tiara", "A"}));
}

TEST_F(OlderButtons, AGarmentWithTooFewMasksKeepsItsSleevesAndADestroyedTemplateMakesNothing) {
    SceneObject* coat = piece("Coat", scene->create("Garments"));
    // One child is one short of the two masks, so the press logs a message and leaves both mask
    // fields null.
    scene->create("OnlyOneMask", coat);
    auto* wear = button<game::BTNItem>(coat);
    wear->Longsleeves = true;
    wear->ClickedOnItem();
    EXPECT_EQ(coat->get<game::MoveSystem>()->LeftForearmMask, nullptr);
    EXPECT_EQ(coat->get<game::MoveSystem>()->RightForearmMask, nullptr);
    EXPECT_TRUE(log->containsAny("fewer than two forearm masks"));
    EXPECT_EQ(stage(), (std::vector<std::string>{"Coat"})) << "worn all the same";

    SceneObject* both = piece("Raincoat", scene->create("More"));
    SceneObject* left = scene->create("Left", both);
    SceneObject* right = scene->create("Right", both);
    button<game::BTNItem>(both)->ClickedOnItem();
    EXPECT_EQ(both->get<game::MoveSystem>()->LeftForearmMask, left);
    EXPECT_EQ(both->get<game::MoveSystem>()->RightForearmMask, right);

    SceneObject* templ = piece("Star", nullptr, false);
    auto* copies = button<game::BTN_InstantiateACC>(templ);
    copies->MaxTimesToInstantiate = 3;
    scene->destroy(templ);
    // Coat and Raincoat are already on the stage, so the check is for an unchanged list, not an
    // empty one.
    const auto before = stage();
    copies->TurnItemOn();
    EXPECT_EQ(copies->attachedClothingItem, nullptr);
    EXPECT_EQ(copies->InstantiateCount, 0);
    EXPECT_EQ(stage(), before);
}
