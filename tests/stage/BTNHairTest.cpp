// The one-per-category pieces: hair layers, eyes, eyebrows and mouth. What a press puts on and
// takes off, the eye cover, the second hair colour's masks, the eye back parts, the stage list and
// the default look the registry presses when the stage opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/AttachToHair.hpp"
#include "stage/NoSortScript.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::ActiveItems;
using game::BTNHair;
using platform::MaskInteraction;

namespace {

// Drives the hair, eye, eyebrow and mouth buttons on a stage that is already open, so a test
// begins in the default shorts and adds the pieces it needs. A press, by tapOn or ClickedOnItem,
// makes or reuses the button's copy of its template. The tests then read the result from the copy
// itself, from the registry's PlayerSelectedActiveItem list, where the front piece comes first,
// and from the registry's current-piece fields. Presses within a test build on each other, so
// their order is part of the case.
struct HairPieces : StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        open();
    }
    using StageFixture::copyOf;
    // A copyOf declared here would hide the fixture's own overloads, so they are brought in beside
    // it; tests call it with wardrobe buttons such as the vest as well.
    static SceneObject* copyOf(BTNHair* b) { return b->attachedClothingItemClone; }
    static game::AttachToHair* hairOf(SceneObject* o) { return o->get<game::AttachToHair>(); }
    // Reads the renderer without a check, so the object must carry a SpriteRenderer.
    static MaskInteraction maskOf(SceneObject* o) {
        return o->get<platform::SpriteRenderer>()->maskInteraction();
    }
    // Counts entries by identity, not by name, and looks at the list alone: a piece can be active
    // on the stage and still be listed zero times.
    std::size_t listed(SceneObject* o) const {
        const auto& list = registry->PlayerSelectedActiveItem;
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), o));
    }
};

}  // namespace

TEST_F(HairPieces, AFirstPressPutsACopyOnInFrontWhereTheTemplateStands) {
    // Both passes use the same holder, so the second fringe takes the place of the first and the
    // list has two entries each time, the fringe and the shorts.
    for (bool draggable : {false, true}) {
        SCOPED_TRACE(draggable ? "dragged piece" : "piece that is not dragged");
        BTNHair* fringe =
            addHair(draggable ? "DragFringe" : "Fringe", registry->HairCategory1, {.draggable = draggable});
        ASSERT_TRUE(bookkeepingRan([&] { tapOn(fringe->object()); }));
        SceneObject* copy = copyOf(fringe);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(copy->parent(), registry->HairCategory1);
        EXPECT_NEAR(copy->position().x, fringe->attachedClothingItem->position().x, 1e-5f);
        EXPECT_NEAR(copy->position().y, fringe->attachedClothingItem->position().y, 1e-5f);
        EXPECT_EQ(worn().front(), copy->name());
        // Draw orders count up from the back, so the front piece carries the length of the list: 2
        // here, with the shorts behind it.
        EXPECT_EQ(orderOf(copy), static_cast<int>(registry->PlayerSelectedActiveItem.size()));
        EXPECT_EQ(registry->CurrentActiveHair, copy);
        EXPECT_EQ(maskOf(copy), MaskInteraction::None);
        // The links back to the holder and the button sit on DragandDrop for a dragged piece and
        // on AddToList for one that is not.
        if (draggable) {
            EXPECT_EQ(copy->get<game::DragandDrop>()->ScriptHolder, holder);
            EXPECT_EQ(copy->get<game::DragandDrop>()->attachedBTN, fringe->object());
        } else {
            EXPECT_EQ(copy->get<game::AddToList>()->ScriptHolder, holder);
            EXPECT_EQ(copy->get<game::AddToList>()->attachedBTN, fringe->object());
        }
        EXPECT_EQ(registry->CurrentSelectedEye, nullptr) << "only eye buttons become the selected eye";
    }
}

// Presses two buttons of the same holder for each row. The second piece must replace the first,
// and of the four current-hair fields only the row's own may change.
TEST_F(HairPieces, EachHolderWearsOnePieceAndTheRegistryKnowsTheCurrentHair) {
    struct Case {
        const char* name;
        // Pointers to members let a row name a registry field and have it read afresh after the
        // presses.
        SceneObject* ActiveItems::*category;
        SceneObject* ActiveItems::*current;  // null: the holder has no current-piece field
    };
    const Case cases[] = {
        {"front hair", &ActiveItems::HairCategory1, &ActiveItems::CurrentActiveHair},
        {"second hair layer", &ActiveItems::HairCategory2, &ActiveItems::CurrentActiveHair2},
        {"third hair layer", &ActiveItems::HairCategory3, &ActiveItems::CurrentActiveHair3},
        {"back hair", &ActiveItems::HairCategory4, &ActiveItems::CurrentActiveHairBack},
        {"eyes", &ActiveItems::EyeCategory, nullptr},
        {"eyebrows", &ActiveItems::EyeBrowCategory, nullptr},
        {"mouth", &ActiveItems::MouthCategory, nullptr},
    };
    // Keeps names unique across rows. Both buttons of a row share a number, A0 with B0, because
    // only the second use increments it.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* category = registry->*c.category;
        BTNHair* a = addHair("A" + std::to_string(n), category);
        BTNHair* b = addHair("B" + std::to_string(n++), category);
        // Taken before either press. In later rows these fields already hold copies from earlier
        // rows, which the presses must leave alone.
        SceneObject* before[] = {registry->CurrentActiveHair, registry->CurrentActiveHair2,
                                 registry->CurrentActiveHair3, registry->CurrentActiveHairBack};
        a->ClickedOnItem();
        // Measured with the first piece on, so an equal size afterwards means one came off for the
        // one that went on. In the first row that is the shorts and A0, then the shorts and B0: 2
        // both times.
        const std::size_t count = registry->PlayerSelectedActiveItem.size();
        b->ClickedOnItem();
        EXPECT_FALSE(copyOf(a)->activeSelf());
        EXPECT_EQ(listed(copyOf(a)), 0u);
        EXPECT_TRUE(isWorn(copyOf(b)));
        EXPECT_EQ(registry->PlayerSelectedActiveItem.front(), copyOf(b));
        EXPECT_EQ(registry->PlayerSelectedActiveItem.size(), count) << "one piece in place of the other";
        EXPECT_EQ(orderOf(copyOf(b)), static_cast<int>(count));
        EXPECT_EQ(std::count_if(registry->PlayerSelectedActiveItem.begin(),
                                registry->PlayerSelectedActiveItem.end(),
                                [category](SceneObject* o) { return o->parent() == category; }),
                  1);
        SceneObject* const* after[] = {&registry->CurrentActiveHair, &registry->CurrentActiveHair2,
                                       &registry->CurrentActiveHair3, &registry->CurrentActiveHairBack};
        // The three arrays before, after and currents must keep the same order, since one index
        // runs through them all.
        SceneObject* ActiveItems::*currents[] = {
            &ActiveItems::CurrentActiveHair, &ActiveItems::CurrentActiveHair2,
            &ActiveItems::CurrentActiveHair3, &ActiveItems::CurrentActiveHairBack};
        for (int i = 0; i < 4; ++i) {
            // For eyes, eyebrows and mouth the row's pointer is null and matches none of the four,
            // so every field is then checked as unchanged.
            if (currents[i] == c.current)
                EXPECT_EQ(*after[i], copyOf(b)) << i;
            else
                EXPECT_EQ(*after[i], before[i]) << i << ": another holder's current piece stays";
        }
    }
}

// Unlike a wardrobe button, a hair button does not take its piece off on a second press. The vest
// goes on last so that the fringe starts out behind something.
TEST_F(HairPieces, PressingTheWornPieceAgainOnlyBringsItToTheFront) {
    BTNHair* fringe = addHair("Fringe", registry->HairCategory1);
    auto* vest = addItem("Vest", registry->TopCategory);
    fringe->ClickedOnItem();
    vest->TurnItemOn();
    ASSERT_EQ(worn(), (std::vector<std::string>{"Vest", "Fringe", "Shorts"}));

    SceneObject* copy = copyOf(fringe);
    struct Case {
        const char* name;
        // Before the first press the vest has 3, the fringe 2 and the shorts 1. Coming forward,
        // the fringe takes 3 while the vest drops to 2 and the shorts to 0, which leaves a gap.
        // The next press finds the fringe in front already, and the list is numbered 3, 2, 1
        // again.
        std::vector<int> orders;
        bool recorded;  // coming forward changes the look; a press in front changes nothing
    };
    // Coming forward, the piece takes the count and the rest step back; in front, the purge's numbers stay.
    for (const Case& c :
         {Case{"from behind a garment", {3, 2, 0}, true}, Case{"already in front", {3, 2, 1}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bookkeepingRan([&] { fringe->ClickedOnItem(); }), c.recorded);
        EXPECT_EQ(copyOf(fringe), copy) << "no second copy";
        EXPECT_TRUE(isWorn(copy));
        EXPECT_EQ(worn(), (std::vector<std::string>{"Fringe", "Vest", "Shorts"}));
        EXPECT_EQ(orders(), c.orders);
        // Must be clear after either press, or a later press could go unrecorded.
        EXPECT_FALSE(fringe->turneveryclickupdateoff);
    }
    EXPECT_TRUE(bookkeepingRan([&] { vest->TurnItemOn(); })) << "the skipped bookkeeping does not stick";
}

// Brings back a piece whose copy exists but is switched off. With alreadybeenremovedfromlist set,
// the copy is shown again but does not rejoin the list, and the press clears the flag.
TEST_F(HairPieces, APieceTakenOffComesBackAtTheFrontUnlessItWasDroppedFromTheList) {
    auto* vest = addItem("Vest", registry->TopCategory);
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "marked as already removed" : "taken off");
        BTNHair* fringe = addHair(dropped ? "Bun" : "Fringe", registry->HairCategory1);
        fringe->ClickedOnItem();
        // The vest is still on in the second pass, and another tap would take it off.
        if (!isWorn(copyOf(vest))) vest->TurnItemOn();
        SceneObject* copy = copyOf(fringe);
        // Takes the piece off without a press: the copy is switched off, and the purge then drops
        // it from the list.
        copy->setActive(false);
        registry->PurgeAndRenumber();
        ASSERT_EQ(listed(copy), 0u);
        fringe->alreadybeenremovedfromlist = dropped;

        EXPECT_TRUE(bookkeepingRan([&] { fringe->ClickedOnItem(); }));
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copyOf(fringe), copy);
        EXPECT_FALSE(fringe->alreadybeenremovedfromlist);
        if (dropped) {
            EXPECT_EQ(worn(), (std::vector<std::string>{"Vest", "Shorts"}));
        } else {
            EXPECT_EQ(worn(), (std::vector<std::string>{"Fringe", "Vest", "Shorts"}));
            // After the purge the vest has 2 and the shorts 1. The returning fringe takes the new
            // count, 3, and the others step back by one to 1 and 0.
            EXPECT_EQ(orders(), (std::vector<int>{3, 1, 0}));
            EXPECT_EQ(fringe->sprite.name, "Fringe");
        }
    }
}

// The eye cover belongs to the last press, whichever kind of piece was pressed. The rows alternate
// between covering and not covering, so each press has to change the state the one before it left.
TEST_F(HairPieces, EveryPressSetsTheEyeCoverFromItsButton) {
    BTNHair* eyes = addHair("Eyes", registry->EyeCategory);
    BTNHair* brows = addHair("Brows", registry->EyeBrowCategory);
    BTNHair* mouth = addHair("Mouth", registry->MouthCategory);
    BTNHair* mask = addHair("MaskHair", registry->HairCategory1);
    eyes->ClickedOnItem();
    brows->ClickedOnItem();
    mouth->ClickedOnItem();
    // The flag is on the button and is set before its first press. The eyebrow and mouth buttons
    // keep theirs off, which is why pressing them uncovers the eyes.
    mask->CoverEyes = true;
    struct Case {
        const char* name;
        BTNHair* pressed;
        bool cover;
    };
    const Case cases[] = {
        {"hair that covers the eyes", mask, true},
        {"eyebrows that do not", brows, false},
        {"hair again", mask, true},
        {"a mouth that does not", mouth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pressed->ClickedOnItem();
        EXPECT_EQ(registry->EyesCovered, c.cover);
        const MaskInteraction expected =
            c.cover ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None;
        // The eye template is checked along with the two copies, so the cover has to reach the
        // template too.
        for (SceneObject* piece : {copyOf(eyes), copyOf(brows), eyes->attachedClothingItem})
            EXPECT_EQ(maskOf(piece), expected) << piece->name();
        EXPECT_EQ(maskOf(copyOf(mouth)), MaskInteraction::None) << "the mouth is never covered";
    }
}

// The press under test is on the mouth, which has no dye of its own, so the dye copies and masks
// must be updated by any press and not just by a hair press.
TEST_F(HairPieces, EveryPressHidesTheDyeCopiesUnlessTheSecondColourShowsThem) {
    SceneObject* dyeFront = addChild("DyeFront", registry->HairCategoryDye);
    SceneObject* dyeBack = addChild("DyeBack", registry->HairCategoryDyeBack);
    SceneObject* dyeOther = addChild("DyeOther", registry->HairCategoryDye);
    BTNHair* fringe = addHair("Fringe", registry->HairCategory1);
    BTNHair* tail = addHair("Tail", registry->HairCategory4);
    BTNHair* mouth = addHair("Mouth", registry->MouthCategory);
    // The links are put on the templates before the first presses, which make the copies. No hair
    // is linked to dyeOther.
    hairOf(fringe->attachedClothingItem)->HairCloneforDye = dyeFront;
    hairOf(tail->attachedClothingItem)->HairCloneforDye = dyeBack;
    fringe->AttachedIsLongHair = true;
    fringe->ClickedOnItem();
    tail->ClickedOnItem();
    registry->secondhairToColour = {dyeOther, dyeFront, dyeBack};
    for (bool secondOn : {false, true}) {
        SCOPED_TRACE(secondOn ? "second colour on" : "second colour off");
        registry->SecondHairOn = secondOn;
        // Each pass starts with all dye copies shown and both masks hidden. With the second colour
        // off the press has to hide the dyes; with it on, it has to show the masks and still hide
        // dyeOther.
        for (SceneObject* o : {dyeFront, dyeBack, dyeOther}) o->setActive(true);
        registry->SecondHairMask->setActive(false);
        registry->SecondHairBackMask->setActive(false);
        mouth->ClickedOnItem();
        EXPECT_EQ(dyeFront->activeSelf(), secondOn);
        EXPECT_EQ(dyeBack->activeSelf(), secondOn);
        EXPECT_FALSE(dyeOther->activeSelf()) << "not the dye of a worn hair";
        EXPECT_EQ(registry->SecondHairMask->activeSelf(), secondOn);
        EXPECT_EQ(registry->SecondHairBackMask->activeSelf(), secondOn);
    }
}

// A hair press puts the masks where a dye swatch puts them, so a look rebuilt by presses shows its
// dye as it was: the front mask by the front hair's length, the back mask by the back hair's.
TEST_F(HairPieces, TheSecondColourMasksFollowTheFrontAndBackHairsLengths) {
    SceneObject* dyeFront = addChild("DyeFront", registry->HairCategoryDye);
    SceneObject* dyeBack = addChild("DyeBack", registry->HairCategoryDyeBack);
    registry->SecondHairOn = true;
    registry->secondhairToColour = {dyeFront, dyeBack};
    struct Length {
        // Rows fill these by position, so {false, true} means short and {} means no length. More
        // than one may be set.
        bool boy = false, shrt = false, medium = false, lng = false, superlong = false;
    };
    struct Case {
        const char* name;
        Length front, back;
        // moves says that the front hair has a length and so places the masks; backMoves says that
        // the back hair has one and places the back mask itself.
        bool moves, backMoves;
        // backY is read only where backMoves is set; in other rows the back mask is compared with
        // the front mask's expected place.
        float frontY, backY;  // the back mask stands at the front's place when the back hair has no length
    };
    const Case cases[] = {
        {"boy cut, back without a length", {true}, {}, true, false, 0.5f, 0.5f},
        {"short, back without a length", {false, true}, {}, true, false, 5.02f, 5.02f},
        {"medium, back without a length", {false, false, true}, {}, true, false, 3.66f, 3.66f},
        {"long, back without a length", {false, false, false, true}, {}, true, false, 1.14f, 1.14f},
        {"super long, back without a length",
         {false, false, false, false, true},
         {},
         true,
         false,
         0.95f,
         0.95f},
        {"short and long: the shorter class counts",
         {false, true, false, true},
         {},
         true,
         false,
         5.02f,
         5.02f},
        {"short, long back", {false, true}, {false, false, false, true}, true, true, 5.02f, 1.62f},
        {"long, short back", {false, false, false, true}, {false, true}, true, true, 1.14f, 4.11f},
        {"boy cut, super long back", {true}, {false, false, false, false, true}, true, true, 0.5f, 0.57f},
        {"no length anywhere: the masks stay", {}, {}, false, false, 0, 0},
        {"no front length, medium back", {}, {false, false, true}, false, true, 0, 3.24f},
    };
    auto give = [](BTNHair* b, const Length& l) {
        b->AttachedIsBoyCutHair = l.boy;
        b->AttachedIsShortHair = l.shrt;
        b->AttachedIsMediumHair = l.medium;
        b->AttachedIsLongHair = l.lng;
        b->AttachedIsSuperLongHair = l.superlong;
    };
    // Gives each row a fresh pair of buttons with names of their own. The new pieces replace the
    // last row's in the same two holders, so no length carries over.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BTNHair* tail = addHair("Tail" + std::to_string(n), registry->HairCategory4);
        BTNHair* fringe = addHair("Fringe" + std::to_string(n++), registry->HairCategory1);
        hairOf(tail->attachedClothingItem)->HairCloneforDye = dyeBack;
        hairOf(fringe->attachedClothingItem)->HairCloneforDye = dyeFront;
        give(tail, c.back);
        give(fringe, c.front);
        // The back hair goes on before the masks are parked, so the single fringe press below has
        // to place both masks, the back one by a hair that is already worn.
        tail->ClickedOnItem();
        // A spot no length leads to. Its z of 1 also differs from the 0 of a placed mask, so a
        // mask that was not moved can be told apart.
        const Vec3 parked{7, 7, 1};
        registry->SecondHairMask->setLocalPosition(parked);
        registry->SecondHairBackMask->setLocalPosition(parked);
        fringe->ClickedOnItem();
        const Vec3 front = registry->SecondHairMask->localPosition();
        const Vec3 back = registry->SecondHairBackMask->localPosition();
        // With a short front and a long back, the front mask goes to (-0.349, 5.02, 0) and the
        // back mask to (-0.31, 1.62, 0). With a short front and no back length, both stand at the
        // first of these. With no length on either side, both stay parked.
        const Vec3 byFront = c.moves ? Vec3{-0.349f, c.frontY, 0} : parked;
        EXPECT_EQ(front, byFront);
        if (c.backMoves)
            EXPECT_EQ(back, (Vec3{-0.31f, c.backY, 0})) << "the back mask goes by the back hair's length";
        else
            EXPECT_EQ(back, byFront);
        EXPECT_TRUE(dyeFront->activeSelf());
        EXPECT_TRUE(dyeBack->activeSelf());
    }
}

// The template is marked short and the button long, so the copy must end up with both: a press
// sets flags from the button and leaves those already there.
TEST_F(HairPieces, TheLengthFlagsAreAddedToThePieceNeverTakenAway) {
    BTNHair* fringe = addHair("Fringe", registry->HairCategory1);
    hairOf(fringe->attachedClothingItem)->ThisIsShortHair = true;
    fringe->AttachedIsLongHair = true;
    fringe->ClickedOnItem();
    // Fetched once and used after the second press as well, because that press reuses the copy.
    const game::AttachToHair* piece = hairOf(copyOf(fringe));
    EXPECT_TRUE(piece->ThisIsShortHair);
    EXPECT_TRUE(piece->ThisIsLongHair);
    EXPECT_FALSE(piece->ThisIsBoyCutHair);
    EXPECT_FALSE(piece->ThisIsMediumHair);
    EXPECT_FALSE(piece->ThisIsSuperLongHair);
    // Clearing the button's long flag must not clear the piece's. The press below finds the piece
    // worn and in front, yet still has to hand over the new medium flag.
    fringe->AttachedIsLongHair = false;
    fringe->AttachedIsMediumHair = true;
    fringe->ClickedOnItem();
    EXPECT_TRUE(piece->ThisIsLongHair);
    EXPECT_TRUE(piece->ThisIsMediumHair);
}

TEST_F(HairPieces, AnEyePressShowsOnlyItsOwnBackPart) {
    BTNHair* round = addHair("RoundEyes", registry->EyeCategory);
    BTNHair* cat = addHair("CatEyes", registry->EyeCategory);
    round->attachedSecondItem = addChild("RoundBack", registry->EyeBackCategory);
    cat->attachedSecondItem = addChild("CatBack", registry->EyeBackCategory);
    // Belongs to no button and starts switched on, so hiding it shows that a press clears the
    // whole back holder and not only the other eye's part.
    SceneObject* stray = addChild("StrayBack", registry->EyeBackCategory);
    stray->setActive(true);
    struct Case {
        BTNHair* pressed;
        BTNHair* other;
        BTNHair* selected;  // the eye whose copy was made last
    };
    // The third press reuses the round copy, so the selected eye stays the cat button even though
    // round was pressed last.
    for (const Case& c : {Case{round, cat, round}, Case{cat, round, cat}, Case{round, cat, cat}}) {
        SCOPED_TRACE(c.pressed->attachedClothingItem->name());
        c.pressed->ClickedOnItem();
        SceneObject* back = c.pressed->attachedSecondItemClone;
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->activeSelf());
        EXPECT_EQ(back->parent(), registry->EyeBackCategory);
        EXPECT_EQ(listed(back), 0u) << "the back part is not in the stage list";
        // On the first press the other eye has no back copy yet.
        if (c.other->attachedSecondItemClone) {
            EXPECT_FALSE(c.other->attachedSecondItemClone->activeSelf());
        }
        EXPECT_FALSE(stray->activeSelf());
        EXPECT_EQ(registry->CurrentSelectedEye, c.selected->object());
    }
    EXPECT_EQ(registry->InstantiatedEyeColours, (game::ObjectList{copyOf(round), copyOf(cat)}))
        << "each copy once";
    EXPECT_EQ(registry->EyeBackCategory->childCount(), 5u) << "three templates and one copy per eye";
}

TEST_F(HairPieces, ASecondPieceOfAPieceDroppedFromTheListIsHidden) {
    BTNHair* round = addHair("RoundEyes", registry->EyeCategory);
    round->attachedSecondItem = addChild("RoundBack", registry->EyeBackCategory);
    round->ClickedOnItem();
    SceneObject* back = round->attachedSecondItemClone;
    ASSERT_TRUE(back->activeSelf());
    // Set by hand while the eye is still worn. The next press then hides the back part instead of
    // showing it, and uses up the flag.
    round->alreadybeenremovedfromlist = true;
    round->ClickedOnItem();
    EXPECT_EQ(round->attachedSecondItemClone, back);
    EXPECT_FALSE(back->activeSelf());
    EXPECT_FALSE(round->alreadybeenremovedfromlist);
}

TEST_F(HairPieces, APressPurgesEveryItemSwitchedOffAndRenumbersTheList) {
    auto* vest = addItem("Vest", registry->TopCategory);
    auto* socks = addItem("Socks", registry->SocksCategory, {.layer = "Pants"});
    auto* boots = addItem("Boots", registry->ShoeCategory, {.layer = "Pants"});
    BTNHair* mouth = addHair("Mouth", registry->MouthCategory);
    vest->TurnItemOn();
    socks->TurnItemOn();
    boots->TurnItemOn();
    ASSERT_EQ(worn(), (std::vector<std::string>{"Boots", "Socks", "Vest", "Shorts"}));
    // Neighbours matter here: a purge that moved on by index after each removal would step over
    // the second one.
    copyOf(socks)->setActive(false);  // two neighbours, switched off without leaving the list
    copyOf(vest)->setActive(false);
    mouth->ClickedOnItem();
    EXPECT_EQ(worn(), (std::vector<std::string>{"Mouth", "Boots", "Shorts"}));
    // Four entries less two, plus the mouth, make three, numbered from the front without gaps.
    EXPECT_EQ(orders(), (std::vector<int>{3, 2, 1}));
}

TEST_F(HairPieces, WhileALookIsPutOnThePressRecordsNothing) {
    using Flag = bool ActiveItems::*;
    // Either flag must be enough by itself to keep the press out of the bookkeeping. The piece
    // still goes on.
    for (Flag flag : {&ActiveItems::ThisisBeingLoadedHistory, &ActiveItems::JustPressedLoad}) {
        BTNHair* fringe = addHair("Fringe", registry->HairCategory1);
        registry->*flag = true;
        EXPECT_FALSE(bookkeepingRan([&] { fringe->ClickedOnItem(); }));
        EXPECT_TRUE(isWorn(copyOf(fringe)));
        // Cleared so that the next pass tests its own flag alone.
        registry->*flag = false;
    }
}

namespace {

// Prepares the default buttons but leaves open() to the test, because the registry presses them
// while the stage opens and they have to exist by then. The pointers stay null until open() has
// run the beforeLoad callback.
struct DefaultLook : StageFixture {
    BTNHair *eye = nullptr, *hair = nullptr, *back = nullptr, *brows = nullptr, *mouth = nullptr;
    SceneObject* makeUp = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        beforeLoad = [this] {
            eye = addHair("Eye", registry->EyeCategory);
            hair = addHair("Hair", registry->HairCategory1);
            back = addHair("HairBack", registry->HairCategory4);
            brows = addHair("Brows", registry->EyeBrowCategory);
            mouth = addHair("Mouth", registry->MouthCategory);
            // Make-up has no button here. The piece is placed straight in its holder for the
            // sorting test.
            makeUp = addChild("Blush", registry->MakeUpCategory);
            registry->DefaultEyeBTN = eye->object();
            registry->DefaultHairBTN = hair->object();
            registry->DefaultHairBackBTN = back->object();
            registry->DefaultEyebrowsBTN = brows->object();
            registry->DefaultMouthBTN = mouth->object();
        };
    }
};

}  // namespace

TEST_F(DefaultLook, TheStageOpensInTheDefaultFaceAndHairWithoutBookkeeping) {
    open();
    // Each press goes in front of the last, so the list reads in reverse: the eye, pressed first,
    // ends at the back with 1, and the shorts end in front with 6.
    EXPECT_EQ(worn(), (std::vector<std::string>{"Shorts", "Mouth", "Brows", "HairBack", "Hair", "Eye"}))
        << "pressed eye, hair, back hair, eyebrows, mouth, then the shorts";
    EXPECT_EQ(orders(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    for (BTNHair* b : {eye, hair, back, brows, mouth}) EXPECT_TRUE(isWorn(b->attachedClothingItemClone));
    // An ordinary press leaves the copy in this field; after the default look it holds the
    // template, so code that reads it must cope with both.
    EXPECT_EQ(registry->CurrentActiveHair, hair->attachedClothingItem) << "the template, not the copy";
    EXPECT_EQ(registry->CurrentActiveHairBack, back->attachedClothingItem);
    EXPECT_EQ(registry->CurrentSelectedEye, eye->object());
    // The delete button starts to accept taps when the bookkeeping runs, so its refusal shows that
    // none ran.
    EXPECT_FALSE(accepts(registry->ButtonDelete));
    // The default presses must not leave this set, or the player's first press on one of these
    // buttons could go unrecorded.
    for (BTNHair* b : {eye, hair, back, brows, mouth}) EXPECT_FALSE(b->turneveryclickupdateoff);
}

TEST_F(DefaultLook, FaceHairAndMakeUpPiecesNeverSort) {
    open();
    // Templates from each of these holders are checked, and one copy, which must have the script
    // as well.
    for (SceneObject* o :
         {eye->attachedClothingItem, hair->attachedClothingItem, back->attachedClothingItem,
          brows->attachedClothingItem, mouth->attachedClothingItem, makeUp, hair->attachedClothingItemClone})
        EXPECT_NE(o->get<game::NoSortScript>(), nullptr) << o->name();
    // The shorts are the counterexample: a garment must not get the script.
    EXPECT_EQ(shorts->attachedClothingItem->get<game::NoSortScript>(), nullptr);
}
