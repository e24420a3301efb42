// The wardrobe button: what a tap puts on, what it takes off, and where the items end up in the
// stage list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "stage/DragRules.hpp"
#include "stage/sortingLayerTopScript.hpp"
#include "support/StageFixture.hpp"

using namespace stagetest;
using game::BTN_Instantiate;

namespace {

// Drives the wardrobe buttons on an open stage with the default shorts on and six more buttons
// ready, none of them tapped yet. TurnItemOn is a toggle: it puts a copy on, and for most items a
// second call takes that copy off again, so tests check what is worn before they tap. Results are
// read from the copies, from the registry's list with the front item first, and from the draw
// orders. The shorts share their holder with the jeans, so the two replace each other.
struct Wardrobe : StageFixture {
    BTN_Instantiate *jeans = nullptr, *vest = nullptr, *socks = nullptr, *boots = nullptr, *cat = nullptr,
                    *eyes = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        open();
        jeans = addItem("Jeans", registry->PantsCategory, {.layer = "Pants"});
        vest = addItem("Vest", registry->TopCategory);
        socks = addItem("Socks", registry->SocksCategory, {.layer = "Pants"});
        boots = addItem("Boots", registry->ShoeCategory, {.layer = "Pants"});
        cat = addItem("Cat", registry->PetCategory, {.layer = "ACCESSORIES"});
        eyes = addItem("Eyes", registry->EyeCategory, {.layer = "Body", .draggable = false});
        engine.frame();
    }

    // Worn entries whose holder is `category`.
    std::size_t wornIn(SceneObject* category) const {
        return std::count_if(registry->PlayerSelectedActiveItem.begin(),
                             registry->PlayerSelectedActiveItem.end(),
                             [category](SceneObject* o) { return o->parent() == category; });
    }
    // Tap the button first, since the copy must exist. The result is null for an item that is not
    // dragged, such as the eyes.
    static game::DragandDrop* drag(BTN_Instantiate* b) { return copyOf(b)->get<game::DragandDrop>(); }
};

}  // namespace

TEST_F(Wardrobe, AFirstTapPutsACopyOnWhereTheTemplateStands) {
    jeans->TurnItemOn();
    SceneObject* copy = copyOf(jeans);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(worn(), std::vector<std::string>{"Jeans"}) << "the default shorts come off";
    EXPECT_FALSE(copyOf(shorts)->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->parent(), registry->PantsCategory);
    const Vec3 at = copy->position(), templ = jeans->attachedClothingItem->position();
    EXPECT_FLOAT_EQ(at.x, templ.x);
    EXPECT_FLOAT_EQ(at.y, templ.y);
    EXPECT_EQ(drag(jeans)->ScriptHolder, holder);
    EXPECT_EQ(drag(jeans)->attachedBTN, jeans->object());
    // The delete button accepting taps is the sign used for the bookkeeping having run.
    EXPECT_TRUE(accepts(registry->ButtonDelete)) << "the registry's bookkeeping ran";

    // The eyes are not dragged, so their links back to the holder and the button are on AddToList.
    eyes->TurnItemOn();
    auto* listed = copyOf(eyes)->get<game::AddToList>();
    EXPECT_EQ(listed->ScriptHolder, holder);
    EXPECT_EQ(listed->attachedBTN, eyes->object());
}

// Only a bottom leaves something in its place: her default shorts, as the delete bar does.
TEST_F(Wardrobe, ASecondTapTakesTheItemOffAndOnlyABottomLeavesHerShortsInItsPlace) {
    struct Case {
        const char* name;
        // A pointer to member, because the buttons are made anew in SetUp. The shorts come from
        // the base fixture, and a pointer to a base member converts to one of the derived type.
        BTN_Instantiate* Wardrobe::*button;
        bool shortsInItsPlace = false;
    };
    const Case cases[] = {
        {"jeans", &Wardrobe::jeans, true},
        {"the default shorts", &Wardrobe::shorts},
        {"eyes that are not dragged", &Wardrobe::eyes},
        {"a pet, whose holder keeps its items", &Wardrobe::cat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BTN_Instantiate* b = this->*c.button;
        // After the jeans row the shorts are back on, and a tap here would take them off before
        // the check begins.
        if (!isWorn(copyOf(b))) b->TurnItemOn();
        SceneObject* copy = copyOf(b);
        ASSERT_TRUE(isWorn(copy));
        // The copy's place before it is moved; taking a dragged item off must put it back there.
        const Vec3 home = copy->localPosition();
        engine.frame();
        copy->setLocalPosition(Vec3{9, 9, 0});  // dragged about the stage

        b->TurnItemOn();
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_FALSE(isWorn(copy));
        // Taking the jeans off leaves one item in the holder, the shorts. Taking off the shorts
        // themselves leaves none, so they do not bring themselves back.
        EXPECT_EQ(wornIn(b->CategoryParent), c.shortsInItsPlace ? 1u : 0u);
        if (c.shortsInItsPlace) {
            EXPECT_TRUE(isWorn(copyOf(shorts)));
        }
        if (copy->get<game::DragandDrop>()) {
            EXPECT_EQ(copy->localPosition(), home);
        }
    }
}

// The trouser holder keeps one item at a time, while the pet holder lets the cat and the dog stay
// on together.
TEST_F(Wardrobe, AnItemTakesOffTheRestOfItsHolderUnlessTheHolderKeepsThem) {
    jeans->TurnItemOn();
    shorts->TurnItemOn();
    EXPECT_TRUE(isWorn(copyOf(shorts)));
    EXPECT_FALSE(isWorn(copyOf(jeans)));
    EXPECT_FALSE(copyOf(jeans)->activeSelf());

    auto* dog = addItem("Dog", registry->PetCategory, {.layer = "ACCESSORIES"});
    cat->TurnItemOn();
    dog->TurnItemOn();
    EXPECT_TRUE(isWorn(copyOf(cat)));
    EXPECT_TRUE(isWorn(copyOf(dog)));
}

// The plain shirt shows exactly while nothing covers her, as a restored look shows it: a top hides
// it, and taking that top off again, by its button or the delete bar, shows it again.
TEST_F(Wardrobe, ThePlainShirtShowsWhileNoTopDressOrUnderGarmentIsWorn) {
    ASSERT_TRUE(registry->DefaultShirt->activeSelf());
    vest->TurnItemOn();
    EXPECT_FALSE(registry->DefaultShirt->activeSelf());
    EXPECT_FALSE(registry->defaultShirtToggle);
    vest->TurnItemOn();
    ASSERT_FALSE(isWorn(copyOf(vest)));
    EXPECT_TRUE(registry->DefaultShirt->activeSelf()) << "taking the top off again";
    EXPECT_TRUE(registry->defaultShirtToggle);
    // A third tap puts the vest on again, so the delete bar's path also starts from a hidden
    // shirt.
    vest->TurnItemOn();
    ASSERT_TRUE(isWorn(copyOf(vest)));
    game::takeOffWornItem(*registry, copyOf(vest));
    EXPECT_TRUE(registry->DefaultShirt->activeSelf()) << "the delete bar taking it off";
}

// Each tap on an accessory button makes another copy in place of toggling the first. Names count
// up from 1, and the newest copy is in front.
TEST_F(Wardrobe, AccessoryCopiesAreNumberedUpToTheLimit) {
    BTN_Instantiate* bow = addAccessory("Bow", registry->AccessoryCategory, 3);
    for (int i = 0; i < 3; ++i) tapOn(bow->object());
    EXPECT_EQ(worn(), (std::vector<std::string>{"Bow(Clone)ACNumber3", "Bow(Clone)ACNumber2",
                                                "Bow(Clone)ACNumber1", "Shorts"}))
        << "an accessory takes nothing else off";
    for (SceneObject* o : registry->PlayerSelectedActiveItem) {
        EXPECT_TRUE(o->activeInHierarchy()) << o->name();
        if (o->name().starts_with("Bow")) {
            EXPECT_TRUE(o->get<game::DragandDrop>()->AccessoryDontSnap) << o->name();
        }
    }
    // Three copies reach the limit, but the button still accepts a tap. The fourth tap adds
    // nothing and switches the button off, so the refusal comes one tap after the limit is
    // reached.
    EXPECT_TRUE(accepts(bow->object()));

    tapOn(bow->object());
    EXPECT_EQ(worn().size(), 4u) << "a fourth copy";
    EXPECT_FALSE(accepts(bow->object()));
    tapOn(bow->object());
    EXPECT_EQ(worn().size(), 4u);
}

// The limit counts copies made, not copies worn. With a limit of 2, two are made and one is
// deleted, and the third tap still adds nothing.
TEST_F(Wardrobe, DeletingACopyDoesNotRaiseTheLimit) {
    BTN_Instantiate* bow = addAccessory("Bow", registry->AccessoryCategory, 2);
    tapOn(bow->object());
    // Taken while there is only one copy, so it is certain to be the first.
    SceneObject* first = copyOf(bow);
    tapOn(bow->object());
    first->setActive(false);  // what the bin does to a dropped copy
    // Any item's tap purges the list, which drops the copy that was switched off.
    vest->TurnItemOn();
    ASSERT_FALSE(isWorn(first));

    tapOn(bow->object());
    std::vector<std::string> bows;
    for (const std::string& name : worn())
        if (name.starts_with("Bow")) bows.push_back(name);
    EXPECT_EQ(bows, std::vector<std::string>{"Bow(Clone)ACNumber2"});
    EXPECT_FALSE(accepts(bow->object()));
}

// The flag goes from the button to the copy's DragandDrop. The jeans, whose button lacks it, show
// that it is not set for every item.
TEST_F(Wardrobe, CopiesOfBagsAndPetsDoNotSnap) {
    cat->ThisisBagOrPetDontSnap = true;
    cat->TurnItemOn();
    jeans->TurnItemOn();
    EXPECT_TRUE(drag(cat)->BagOrPetDontSnap);
    EXPECT_FALSE(drag(jeans)->BagOrPetDontSnap);
    EXPECT_FALSE(drag(jeans)->AccessoryDontSnap);
}

TEST_F(Wardrobe, AGarmentComesOnInFrontOfItsCompanionAndLeavesItOn) {
    auto* coat = addItem("Coat", registry->JacketCategory);
    // Names the vest's button as the companion. One tap on the coat puts on both, the vest first,
    // so that the coat ends in front of it.
    coat->attachedButtonToTurnOn = vest->object();
    coat->TurnItemOn();
    EXPECT_EQ(worn(), (std::vector<std::string>{"Coat", "Vest", "Shorts"}));
    EXPECT_GT(orderOf(copyOf(coat)), orderOf(copyOf(vest)));
    EXPECT_GT(orderOf(copyOf(vest)), orderOf(copyOf(shorts)));
    // The second tap takes off the coat alone; the vest stays on as an item of its own.
    coat->TurnItemOn();
    EXPECT_EQ(worn(), (std::vector<std::string>{"Vest", "Shorts"}));
    EXPECT_TRUE(isWorn(copyOf(vest)));
}

// The error is only logged: the tap carries on and the piece is worn like any other.
TEST_F(Wardrobe, AHairButtonComplainsButStillDresses) {
    auto* fringe = addItem("Fringe", registry->HairCategory1, {.layer = "Body"});
    fringe->This_is_Hair = true;
    fringe->TurnItemOn();
    EXPECT_TRUE(log->contains("Should Not be using this function", platform::LogLevel::Error));
    EXPECT_TRUE(isWorn(copyOf(fringe)));
}

TEST_F(Wardrobe, AFlippableItemIsListedOnce) {
    cat->Flippable = true;
    // On, off and on again: adding the copy at each time it goes on would list it twice.
    cat->TurnItemOn();
    cat->TurnItemOn();
    cat->TurnItemOn();
    ASSERT_TRUE(isWorn(copyOf(cat)));
    EXPECT_TRUE(drag(cat)->ThisIsFlippable);
    EXPECT_EQ(std::count(registry->FlippableItems.begin(), registry->FlippableItems.end(), copyOf(cat)), 1);
    EXPECT_TRUE(accepts(registry->ButtonFlip));
    jeans->TurnItemOn();
    EXPECT_FALSE(drag(jeans)->ThisIsFlippable);
    EXPECT_EQ(registry->FlippableItems.size(), 1u);
}

// When several flags are set, one list is chosen: the last row sets dress, jacket and bottom, and
// the garment joins the jacket list alone.
TEST_F(Wardrobe, AColourableGarmentJoinsTheListItsFirstFlagNames) {
    using Flags = std::function<void(BTN_Instantiate&)>;
    using List = game::ObjectList game::ActiveItems::*;
    struct Case {
        const char* name;
        Flags flags;
        List list;
    };
    const Case cases[] = {
        {"shirt", [](BTN_Instantiate& b) { b.ExtraShirtColour = true; }, &game::ActiveItems::shirtToColour},
        {"jacket", [](BTN_Instantiate& b) { b.ExtraJacketColour = true; },
         &game::ActiveItems::jacketToColour},
        {"dress", [](BTN_Instantiate& b) { b.ExtraDressColour = true; }, &game::ActiveItems::dressToColour},
        {"bottom", [](BTN_Instantiate& b) { b.ExtraBottomColour = true; },
         &game::ActiveItems::bottomToColour},
        {"jacket before dress",
         [](BTN_Instantiate& b) {
             b.ExtraDressColour = true;
             b.ExtraJacketColour = true;
             b.ExtraBottomColour = true;
         },
         &game::ActiveItems::jacketToColour},
    };
    const List lists[] = {&game::ActiveItems::shirtToColour, &game::ActiveItems::jacketToColour,
                          &game::ActiveItems::dressToColour, &game::ActiveItems::bottomToColour};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* garment = addItem("Garment" + std::to_string(n++), registry->TopCategory);
        addColourChoices(garment);
        c.flags(*garment);
        // Emptied so that a garment from an earlier row cannot affect the comparison below.
        for (List l : lists) (registry->*l).clear();
        garment->TurnItemOn();
        // Holds for the named list only if it contains exactly this copy, and for the other three
        // only if they do not.
        for (List l : lists) EXPECT_EQ(registry->*l == game::ObjectList{copyOf(garment)}, l == c.list);
    }
}

TEST_F(Wardrobe, AnotherGarmentTakesOverTheColourList) {
    // The two garments are in different holders, so neither takes the other off and the colour
    // list is all they compete for.
    auto* tee = addItem("Tee", registry->TopCategory);
    auto* blouse = addItem("Blouse", registry->JacketCategory);
    for (BTN_Instantiate* b : {tee, blouse}) {
        addColourChoices(b);
        b->ExtraShirtColour = true;
    }
    tee->TurnItemOn();
    tee->TurnItemOn();
    EXPECT_EQ(registry->shirtToColour, game::ObjectList{copyOf(tee)})
        << "tapped again while it holds the list";
    // A material other than the default, so that the reset can be seen when the blouse takes the
    // list over.
    copyOf(tee)->get<platform::SpriteRenderer>()->setMaterial(platform::Material::create("Dye"));

    blouse->TurnItemOn();
    EXPECT_EQ(registry->shirtToColour, game::ObjectList{copyOf(blouse)});
    EXPECT_EQ(copyOf(tee)->get<platform::SpriteRenderer>()->material(), defaultMaterial);
    EXPECT_TRUE(isWorn(copyOf(tee)));
}

// A worn garment with colours is the exception to the toggle: tapping it again brings it forward
// and opens its choices once more.
TEST_F(Wardrobe, AWornColourableGarmentStaysOnComesToTheFrontAndReopensTheBubble) {
    auto* tee = addItem("Tee", registry->TopCategory);
    SceneObject* choices = addColourChoices(tee);
    tee->ExtraShirtColour = true;
    tee->TurnItemOn();
    EXPECT_TRUE(choices->activeSelf());
    EXPECT_TRUE(bubbleAnimator->getBool("isOpen"));

    jeans->TurnItemOn();
    EXPECT_FALSE(choices->activeSelf()) << "an item without colours closes the bubble";
    EXPECT_FALSE(bubbleAnimator->getBool("isOpen"));
    ASSERT_EQ(worn().front(), "Jeans");

    tee->TurnItemOn();
    // The shorts are missing because the jeans took their place, not because of the tee.
    EXPECT_EQ(worn(), (std::vector<std::string>{"Tee", "Jeans"}));
    EXPECT_TRUE(isWorn(copyOf(tee)));
    EXPECT_EQ(bubbleControl->ThingToFade, choices);
    EXPECT_TRUE(choices->activeSelf());
    EXPECT_TRUE(bubbleAnimator->getBool("isOpen"));
}

TEST_F(Wardrobe, LongSleevesHideTheFirstTwoObjectsBelowTheItem) {
    auto* sweater = addItem("Sweater", registry->TopCategory);
    SceneObject* templ = sweater->attachedClothingItem;
    // Builds M1 with M1a inside it, then M2 beside M1. Going down before across, the first two
    // objects are M1 and M1a, so M2 must stay visible.
    addChild("M1a", addChild("M1", templ));
    addChild("M2", templ);
    sweater->Longsleeves = true;
    sweater->TurnItemOn();
    SceneObject* copy = copyOf(sweater);
    auto* d = drag(sweater);
    ASSERT_NE(d->LeftForearmMask, nullptr);
    ASSERT_NE(d->RightForearmMask, nullptr);
    EXPECT_EQ(d->LeftForearmMask, copy->findChild("M1"));
    EXPECT_EQ(d->RightForearmMask, copy->findChild("M1/M1a"));
    EXPECT_FALSE(d->LeftForearmMask->activeSelf());
    // activeSelf shows that M1a is switched off itself and not merely hidden through its parent.
    EXPECT_FALSE(d->RightForearmMask->activeSelf());
    EXPECT_TRUE(copy->findChild("M2")->activeSelf());
}

// The tail is in the trouser holder, so it takes the shorts off too, and HideBaseLegs extends that
// to socks and shoes.
TEST_F(Wardrobe, ALegsItemTakesSocksAndShoesOffAndAShoeTakesItOff) {
    auto* tail = addItem("Tail", registry->PantsCategory, {.layer = "Pants"});
    tail->HideBaseLegs = true;
    socks->TurnItemOn();
    boots->TurnItemOn();
    tail->TurnItemOn();
    EXPECT_EQ(worn(), std::vector<std::string>{"Tail"});
    EXPECT_FALSE(copyOf(socks)->activeSelf());
    EXPECT_FALSE(copyOf(boots)->activeSelf());
    EXPECT_TRUE(registry->BaseLegsHidden);
    EXPECT_EQ(registry->CustomLegs, game::ObjectList{copyOf(tail)});

    boots->TurnItemOn();
    // The shorts do not return here: a shoe pushing the tail off is not the same as tapping the
    // tail off.
    EXPECT_EQ(worn(), std::vector<std::string>{"Boots"});
    EXPECT_FALSE(copyOf(tail)->activeSelf());
    EXPECT_FALSE(registry->BaseLegsHidden);
    EXPECT_TRUE(registry->CustomLegs.empty());
}

TEST_F(Wardrobe, NewItemsGoInFrontAndTheRestStepBack) {
    // On and off again, so that the boots already have a copy when they are tapped later.
    boots->TurnItemOn();
    boots->TurnItemOn();
    vest->TurnItemOn();
    socks->TurnItemOn();
    EXPECT_EQ(worn(), (std::vector<std::string>{"Socks", "Vest", "Shorts"}));
    EXPECT_EQ(orders(), (std::vector<int>{3, 2, 1}));

    boots->TurnItemOn();  // its copy exists already and comes back
    EXPECT_EQ(worn(), (std::vector<std::string>{"Boots", "Socks", "Vest", "Shorts"}));
    // The returning boots take the new count, 4, and the others each step back one: 3, 2, 1 become
    // 2, 1, 0.
    EXPECT_EQ(orders(), (std::vector<int>{4, 2, 1, 0}));

    jeans->TurnItemOn();  // a new copy, in place of the shorts
    EXPECT_EQ(worn(), (std::vector<std::string>{"Jeans", "Boots", "Socks", "Vest"}));
    // A new copy has the whole list renumbered, which closes the gap: the shorts leave, the jeans
    // come in, and the four entries run from 4 to 1.
    EXPECT_EQ(orders(), (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(Wardrobe, ATopChildDrawsJustAboveItsItem) {
    auto* hat = addItem("Hat", registry->AccessoryClothesEtcCategory);
    // The script goes on the template's child, so the copy made by the tap brings it along.
    addChild("HatBand", hat->attachedClothingItem)->add<game::sortingLayerTopScript>();
    vest->TurnItemOn();
    hat->TurnItemOn();
    SceneObject* band = copyOf(hat)->child(0);
    ASSERT_EQ(orderOf(copyOf(hat)), 3);
    // The hat is in front of the vest and the shorts with 3, and its band takes one more than
    // that, 4.
    EXPECT_EQ(orderOf(band), 4);
}

TEST_F(Wardrobe, LoadingLeavesTheBookkeepingToTheLoader) {
    using Flag = bool game::ActiveItems::*;
    for (Flag flag : {&game::ActiveItems::ThisisBeingLoadedHistory, &game::ActiveItems::JustPressedLoad}) {
        // Switched off by hand, so that finding it on again can only come from the taps below.
        registry->ButtonDelete->get<platform::Button>()->setInteractable(false);
        registry->*flag = true;
        jeans->TurnItemOn();
        EXPECT_TRUE(isWorn(copyOf(jeans)));
        EXPECT_FALSE(accepts(registry->ButtonDelete));
        registry->*flag = false;
        // With the flag cleared, an ordinary tap runs the bookkeeping. It also takes the jeans
        // off, so the next pass's tap puts them on and does not remove them.
        shorts->TurnItemOn();
        EXPECT_TRUE(accepts(registry->ButtonDelete));
    }
}
